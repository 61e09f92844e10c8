/*
 * These tests drive the static Log interface and read back what it kept. A line written through
 * Log goes into an in-memory sink, which Lines, Contains and Count read, and into a file once
 * SetFile has succeeded. The sink is shared by the whole process, so the fixture empties it before
 * a test and closes the file afterwards.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace sl {
namespace {

class LogSink : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the console is quietened here. The tests still expect Debug and Info lines in the
        // sink, so this level must not filter what the sink stores.
        Log::SetConsoleLevel(LogLevel::Error);
        Log::ClearSink();
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetConsoleLevel(LogLevel::Info);
    }
};

TEST_F(LogSink, KeepsEveryLevelInOrderAndDiagnosticsAsWritten) {
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Diagnostic("AutoLaunched");
    ASSERT_EQ(Log::Lines().size(), 5u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Debug);
    EXPECT_EQ(Log::Lines()[3].level, LogLevel::Error);
    EXPECT_EQ(Log::Lines()[4].text, "AutoLaunched");
    EXPECT_TRUE(Log::Contains("Launch"));
    EXPECT_EQ(Log::Count("e"), 2);  // "e" and "AutoLaunched"
    Log::ClearSink();
    EXPECT_FALSE(Log::Contains("AutoLaunched"));
}

TEST_F(LogSink, ALongRunKeepsTheGamesOwnLinesOverDebugNoise) {
    Log::Info("race started");
    for (int i = 0; i < 450000; ++i) Log::Debug("message \"Tick\" has no receiver on Car");
    Log::Warning("race finished");
    EXPECT_TRUE(Log::Contains("race started")) << "the oldest debug lines go first";
    EXPECT_TRUE(Log::Contains("race finished"));
    // 450002 lines were written, so staying under 450000 means at least three were dropped.
    EXPECT_LT(Log::Lines().size(), 450000u) << "the sink stays bounded";
}

TEST_F(LogSink, LinesFromSeveralThreadsArriveWhole) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) Log::Info("worker " + std::to_string(t) + " line");
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(Log::Lines().size(), 8000u);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(Log::Count("worker " + std::to_string(t) + " line"), 2000);
}

TEST_F(LogSink, TheLogFileGetsEveryLine) {
    auto path = std::filesystem::temp_directory_path() / "shiftlight_log_test.log";
    // A file left by an earlier run must not mix with the exact text compared below.
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetFile(path.string()));
    Log::Info("to the file");
    Log::Debug("debug too");
    // Closing before reading ensures buffered output has reached the file.
    Log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] to the file\n[debug] debug too\n");
    EXPECT_FALSE(Log::SetFile("/nonexistent/dir/x.log"));
}

}  // namespace
}  // namespace sl
