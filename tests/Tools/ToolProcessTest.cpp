// mendrel-tool as a whole process: a stop signal ends a long run within a game, with the usual status.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <chrono>

#include "Support/ChildProcess.h"
#include "Support/TestSupport.h"

namespace Match3::Tools {
namespace {

TEST(ToolProcessTest, AStopSignalEndsALongSimulationWithinAGameAndLeavesNoLevelFolder) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // A level given as a file runs on a private copy of the resources, made in the temporary
        // folder, which must not outlive a stop.
        Testing::TempDir temporary;
        Testing::ChildProcess tool(MENDREL_TOOL_BINARY,
                                   {.args = {"simulate", "--level", MENDREL_BUILD_RESOURCES "/Levels/level_01.json",
                                             "--runs", "1000000", "--trace", "--jobs", "1"},
                                    .env = {{"TMPDIR", temporary.Path().string()}},
                                    .fileSizeLimit = std::nullopt});
        ASSERT_TRUE(tool.WaitForOutput(" run 0 ")) << "the first game never ended";
        tool.Signal(signal);
        const auto result = tool.Wait(std::chrono::seconds(60));
        ASSERT_TRUE(result.finished) << "still running after signal " << signal;
        EXPECT_FALSE(result.exited) << "ends by the signal itself, as an interrupted tool should";
        EXPECT_EQ(result.signal, signal);
        EXPECT_TRUE(result.out.empty()) << "no table of cut-short games: " << result.out;
        EXPECT_EQ(result.err.find(" run 999999 "), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(temporary.Path())) << "the private level folder is left behind";
    }
}

TEST(ToolProcessTest, AStopSignalReachesTheSimulationsWorkerProcesses) {
    // A timeout or kill signals the tool alone; its workers must stop too, and no table is printed.
    Testing::TempDir temporary;
    Testing::ChildProcess tool(MENDREL_TOOL_BINARY,
                               {.args = {"simulate", "--level", "1", "--runs", "1000000", "--jobs", "4"},
                                .env = {{"TMPDIR", temporary.Path().string()}},
                                .fileSizeLimit = std::nullopt});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    tool.Signal(SIGTERM);
    const auto result = tool.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(result.finished) << "still running after the stop signal";
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_TRUE(result.out.empty()) << "no table of cut-short games: " << result.out;
}

}  // namespace
}  // namespace Match3::Tools
