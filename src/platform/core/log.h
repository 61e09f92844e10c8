#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sl {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine-wide log. Every line goes to stderr (at or above the console level), to the log file when
// one is set, and into an in-memory sink that tests and the script driver read. Writing is safe from any
// thread; Lines() is for the main thread.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // A plain diagnostic line: one of the game's fixed texts ("AutoLaunched"), written as it stands.
    static void Diagnostic(std::string_view text) { Write(LogLevel::Info, text); }

    static void SetConsoleLevel(LogLevel level);
    static bool SetFile(const std::string& path);  // false when it cannot be opened
    static void CloseFile();

    struct Line {
        LogLevel level;
        std::string text;
    };
    // Lines written since start (or the last ClearSink), oldest first. Debug lines are kept too.
    static const std::vector<Line>& Lines();
    static bool Contains(std::string_view fragment);
    static int Count(std::string_view fragment);
    static void ClearSink();
};

const char* LogLevelName(LogLevel level);

}  // namespace sl
