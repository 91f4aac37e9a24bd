// The debug log's outputs: sinks in registration order, sinks changed by a sink mid-line, the log file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Diagnostics/Log.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

TEST(LogTest, ASinkChangingTheSinksMidLineLeavesThatLineToTheSinksItBeganWith) {
    const Testing::LogCapture quiet;  // keeps stderr out of the test output
    std::vector<std::string> seen;
    int late = 0;
    int second = 0;
    const int first = Log::AddSink([&](LogLevel level, const std::string& line) {
        seen.push_back("first " + std::string(level == LogLevel::Warning ? "W " : "I ") + line);
        if (line == "change") {
            Log::RemoveSink(second);
            late = Log::AddSink([&](LogLevel, const std::string& text) { seen.push_back("late " + text); });
        }
    });
    second = Log::AddSink([&](LogLevel, const std::string& line) { seen.push_back("second " + line); });

    Log::Warning("change");
    Log::Info("after");
    Log::RemoveSink(first);
    Log::RemoveSink(late);
    Log::RemoveSink(12345);  // unknown: nothing happens
    Log::Info("gone");

    EXPECT_EQ(seen, (std::vector<std::string>{"first W change", "second change", "first I after", "late after"}));
}

TEST(LogTest, TheLogFileGetsEveryLineWithItsLevelPrefix) {
    const Testing::LogCapture quiet;
    const Testing::TempDir dir;
    const auto path = dir / "game.log";
    Log::SetFile(path.string());
    Log::Info("[Test] one");
    Log::Error("[Test] two");
    Log::SetFile("");
    Log::Info("[Test] not in the file");

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "[Test] one\nError: [Test] two\n");
}

}  // namespace
}  // namespace Match3::Platform
