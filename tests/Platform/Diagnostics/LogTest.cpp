// The debug log's outputs: sinks in registration order, sinks changed by a sink mid-line, the log file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Diagnostics/Log.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// Tests where a log line goes: to sinks, to stderr and to a file. Log state is shared by the whole
// process, so each test silences stderr first and takes its own sinks or file away before it ends.
// Sinks append to a local list, and comparing that whole list checks order, filtering and missing
// or duplicate lines at once.
TEST(LogTest, ASinkChangingTheSinksMidLineLeavesThatLineToTheSinksItBeganWith) {
    const Testing::LogCapture quiet;  // keeps stderr out of the test output
    std::vector<std::string> seen;
    // Sink ids live outside the callbacks because the first sink removes the second and stores the
    // id of a new one while it runs.
    int late = 0;
    int second = 0;
    // Registered before the second sink and therefore called first, so its changes happen while
    // the second is still waiting for the line.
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
    // The sinks refer to local variables, so they must be removed before the test returns.
    Log::RemoveSink(first);
    Log::RemoveSink(late);
    Log::RemoveSink(12345);  // unknown: nothing happens
    Log::Info("gone");

    // The removed sink still receives the line being delivered and the added one does not; from
    // the next line on it is the other way round.
    EXPECT_EQ(seen, (std::vector<std::string>{"first W change", "second change", "first I after", "late after"}));
}

TEST(LogTest, ASinkSeesOnlyItsLevelsAndWantsTellsWhetherALineGoesAnywhere) {
    // With stderr taking lines, every level would be wanted; switched off, the answers depend on
    // the sinks alone.
    Log::SetEchoToStderr(false);
    std::vector<std::string> seen;
    const int quiet = Log::AddSink([&](LogLevel, const std::string& line) { seen.push_back(line); }, LogLevel::Warning);
    EXPECT_FALSE(Log::Wants(LogLevel::Info));
    EXPECT_TRUE(Log::Wants(LogLevel::Warning));
    EXPECT_TRUE(Log::Wants(LogLevel::Error));
    Log::Info("dropped");
    Log::Error("kept");

    // Added without a level, this sink takes info lines too, which lowers the level the log as a
    // whole wants.
    const int all = Log::AddSink([&](LogLevel, const std::string& line) { seen.push_back("all " + line); });
    EXPECT_TRUE(Log::Wants(LogLevel::Info));
    Log::Info("info");
    Log::RemoveSink(all);
    EXPECT_FALSE(Log::Wants(LogLevel::Info)) << "the lowest level is worked out again when a sink goes";
    Log::RemoveSink(quiet);
    EXPECT_FALSE(Log::Wants(LogLevel::Error));
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(Log::Wants(LogLevel::Info)) << "stderr takes every line";

    // "kept" appears once because the second sink did not exist yet, and "info" once because the
    // first takes warnings and above.
    EXPECT_EQ(seen, (std::vector<std::string>{"kept", "all info"}));
}

TEST(LogTest, TheLogFileGetsEveryLineWithItsLevelPrefix) {
    const Testing::LogCapture quiet;
    const Testing::TempDir dir;
    const auto path = dir / "game.log";
    Log::SetFile(path.string());
    Log::Info("[Test] one");
    Log::Error("[Test] two");
    // Ends logging to game.log, so the file can be read back and the next line must not appear in
    // it.
    Log::SetFile("");
    Log::Info("[Test] not in the file");

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Info lines carry no prefix, while errors start with their level.
    EXPECT_EQ(text.str(), "[Test] one\nError: [Test] two\n");
}

TEST(LogTest, TheLogFileIsRotatedIntoOnePreviousFileAtItsSizeCap) {
    const Testing::LogCapture quiet;
    const Testing::TempDir dir;
    const auto path = dir / "mendrel.log";
    const auto previous = dir / "mendrel.log.1";
    // A missing file counts as 0 bytes, as asking the library for its size would throw.
    const auto size = [](const std::filesystem::path& file) {
        return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0u;
    };
    // Left over from earlier runs: one file already past the cap, and an older previous file.
    std::ofstream(previous) << "oldest\n";
    // With the newline the file is one byte over the cap, the smallest size that must be set
    // aside.
    std::ofstream(path) << std::string(Log::MaxFileBytes, 'o') << "\n";

    Log::SetFile(path.string());
    EXPECT_EQ(size(path), 0u) << "a file past the cap is set aside at start";
    EXPECT_EQ(size(previous), Log::MaxFileBytes + 1) << "and replaces the older previous file";

    // A long run: the file never grows past the cap, and the last lines are always in it.
    const std::string line = "[Test] " + std::string(1000, 'x');
    // Writes at least three times the cap in lines of 1008 bytes, so the file has to rotate more
    // than once.
    for (std::uintmax_t written = 0; written < 3 * Log::MaxFileBytes; written += line.size() + 1) Log::Info(line);
    Log::Info("[Test] last");
    Log::SetFile("");
    EXPECT_LE(size(path), Log::MaxFileBytes);
    EXPECT_LE(size(previous), Log::MaxFileBytes);
    // A rotation that came long before the cap would leave a nearly empty previous file.
    EXPECT_GT(size(previous), Log::MaxFileBytes / 2);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[Test] last\n"), std::string::npos);
    // Exactly two entries remain: later rotations replace the previous file instead of adding
    // further ones.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2);
}

}  // namespace
}  // namespace Match3::Platform
