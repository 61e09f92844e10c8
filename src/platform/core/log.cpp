#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace sl {
namespace {
// Lines may come from worker threads (a web request completing its transfer); one lock keeps them whole.
struct LogState {
    std::mutex mutex;
    LogLevel consoleLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    std::vector<Log::Line> lines;
};
LogState& State() {
    static LogState s;
    return s;
}
constexpr size_t kSinkLimit = 200000;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    if (s.lines.size() >= kSinkLimit) {
        // Debug lines of the older half go first, so that the game's own lines stay readable
        // (`expect log` looks back to the start); only when that frees too little do the oldest go.
        auto half = s.lines.begin() + kSinkLimit / 2;
        s.lines.erase(
            std::remove_if(s.lines.begin(), half, [](const Log::Line& l) { return l.level == LogLevel::Debug; }), half);
        if (s.lines.size() >= kSinkLimit * 3 / 4) s.lines.erase(s.lines.begin(), s.lines.begin() + kSinkLimit / 4);
    }
    s.lines.push_back({level, std::string(text)});
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

bool Log::SetFile(const std::string& path) {
    CloseFile();
    std::lock_guard lock(State().mutex);
    State().file = std::fopen(path.c_str(), "a");
    return State().file != nullptr;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

const std::vector<Log::Line>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

int Log::Count(std::string_view fragment) {
    std::lock_guard lock(State().mutex);
    int n = 0;
    for (const auto& l : State().lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::ClearSink() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

}  // namespace sl
