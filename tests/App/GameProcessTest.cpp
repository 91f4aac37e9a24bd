// The game binary as a whole process: what it says and how it exits when started where it cannot
// show a window.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <memory>
#include <string>

#include "Support/ChildProcess.h"
#include "Support/TestSupport.h"

namespace Match3::App {
namespace {

namespace fs = std::filesystem;

using Testing::ChildOptions;
using Testing::RunChild;

// No display of any kind, and no video driver asked for: SDL picks whatever it finds.
ChildOptions WithoutDisplay(const Testing::TempDir& dir, std::vector<std::string> args) {
    // Each test gets its own data folder, so runs never touch the player's real saves or each
    // other's lock.
    args.insert(args.end(), {"--data-dir", dir.Path().string()});
    // An entry with no value removes the variable from the child's environment. Tests that want a
    // driver append a second SDL_VIDEODRIVER entry, which has to take effect over the removal
    // listed here.
    return ChildOptions{.args = std::move(args),
                        .env = {{"SDL_VIDEODRIVER", std::nullopt},
                                {"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"SDL_AUDIODRIVER", "dummy"}},
                        .fileSizeLimit = std::nullopt};
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa". `part` must not be empty, as an empty string matches at every position.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(GameProcessTest, AWindowedStartWithoutADisplaySaysSoOnceAndExitsWithTwo) {
    Testing::TempDir dir;
    const auto run = RunChild(MENDREL_GAME_BINARY, WithoutDisplay(dir, {}));
    // Asserted first, because the exit code means nothing for a child that had to be stopped.
    ASSERT_TRUE(run.finished) << "the game ran on with nothing to show; stderr: " << run.err;
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 2) << run.err;
    // Exactly one, so a message printed by two layers of the start-up would fail as well as a
    // missing one.
    EXPECT_EQ(Count(run.err, "mendrel-match: no display found"), 1) << run.err;
    EXPECT_NE(run.err.find("set DISPLAY or WAYLAND_DISPLAY, or run with --headless"), std::string::npos) << run.err;
}

TEST(GameProcessTest, HeadlessAndAnExplicitlyChosenDriverStillRunWithoutADisplay) {
    Testing::TempDir dir;
    // The frame count lets this run end by itself, so status 0 shows a normal finish.
    const auto headless = RunChild(MENDREL_GAME_BINARY, WithoutDisplay(dir, {"--headless", "--frames", "3"}));
    ASSERT_TRUE(headless.finished);
    EXPECT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(headless.err.find("no display found"), std::string::npos) << headless.err;

    // Asked for by name, a driver that shows nothing is the user's choice: the window loop runs
    // until it is told to stop.
    ChildOptions chosen = WithoutDisplay(dir, {"--scene", "LevelScene", "--level", "2"});
    chosen.env.emplace_back("SDL_VIDEODRIVER", "dummy");
    Testing::ChildProcess windowed(MENDREL_GAME_BINARY, chosen);
    // Waiting for the level proves the window path got past its display check; a signal sent
    // earlier could end the game before it reached that point. No frame count is given, so the
    // signal is what ends it.
    ASSERT_TRUE(windowed.WaitForOutput("[LevelBuilder] Level 2 loaded"));
    windowed.Signal(SIGTERM);
    const auto result = windowed.Wait();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.err.find("no display found"), std::string::npos) << result.err;
}

TEST(GameProcessTest, AnInputScriptThatCannotBePlayedStopsTheRunWithStatusTwoLikeABadOption) {
    Testing::TempDir dir;
    std::ofstream(dir / "bad.txt") << "10 down 1 2\n11 press 1 2\n";
    const std::string missing = (dir / "missing.txt").string();
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {dir.Path().string(), "cannot read the input script " + dir.Path().string() + ": it is not a regular file"},
        {"/dev/zero", "cannot read the input script /dev/zero: it is not a regular file"},
        {missing, "cannot read the input script " + missing + ": it does not exist"},
        {(dir / "bad.txt").string(), (dir / "bad.txt").string() + " line 2: expected down, move or up"},
    };
    for (const auto& c : cases) {
        const auto run = RunChild(MENDREL_GAME_BINARY, WithoutDisplay(dir, {"--headless", "--script", c.script}));
        ASSERT_TRUE(run.finished) << c.script;
        EXPECT_EQ(run.code, 2) << c.script << ": " << run.err;
        // The reason is checked as well as the status, since other start-up failures also exit
        // with 2.
        EXPECT_NE(run.err.find("mendrel-match: " + c.message), std::string::npos) << run.err;
    }
    const auto option = RunChild(MENDREL_GAME_BINARY, WithoutDisplay(dir, {"--headless", "--frames", "0"}));
    EXPECT_EQ(option.code, 2) << "a bad option, for comparison";
}

TEST(GameProcessTest, AStopSignalEndsAHeadlessRunWithinAFrameWithTheUsualStatus) {
    for (const int signal : {SIGTERM, SIGINT}) {
        Testing::TempDir dir;
        // Ten million frames keep the run from reaching its own end before the signal arrives.
        Testing::ChildProcess game(
            MENDREL_GAME_BINARY,
            WithoutDisplay(dir, {"--headless", "--scene", "LevelScene", "--level", "3", "--frames", "10000000"}));
        ASSERT_TRUE(game.WaitForOutput("[LevelBuilder] Level 3 loaded"));
        game.Signal(signal);
        const auto result = game.Wait(std::chrono::seconds(60));
        ASSERT_TRUE(result.finished) << "still running after signal " << signal;
        // The parent must see a death by that very signal, not an ordinary exit with a code, so
        // that shells and supervisors can tell the run was interrupted.
        EXPECT_FALSE(result.exited);
        EXPECT_EQ(result.signal, signal);
    }
}

TEST(GameProcessTest, AWriteBeyondTheFileSizeLimitFailsInsteadOfKillingTheGame) {
    Testing::TempDir dir;
    // The log is already at the limit, so the level's first log line cannot be written.
    constexpr unsigned long Limit = 4096;
    // With 4096 bytes already present, appending even one more crosses the limit. On POSIX systems
    // that raises SIGXFSZ, whose default action kills the process; if it is ignored, the write
    // just fails with an error.
    std::ofstream(dir / "mendrel.log") << std::string(Limit, '.');
    ChildOptions options = WithoutDisplay(dir, {"--headless", "--scene", "LevelScene", "--level", "1", "--frames", "5"});
    options.fileSizeLimit = Limit;
    const auto run = RunChild(MENDREL_GAME_BINARY, options);
    ASSERT_TRUE(run.finished);
    // Separates a death by signal from a bad exit code, which the next check covers.
    EXPECT_TRUE(run.exited) << "killed by signal " << run.signal;
    EXPECT_EQ(run.code, 0) << run.err;
    // The line that could not go to the file must still reach standard error.
    EXPECT_NE(run.err.find("[LevelBuilder] Level 1 loaded"), std::string::npos) << "the run went on: " << run.err;
    // An unchanged size shows the full log was neither extended nor truncated.
    EXPECT_EQ(std::filesystem::file_size(dir / "mendrel.log"), Limit);
}

// A second game on the same data folder says so once and leaves; the first one's progress is never
// overwritten. A holder that dies (killed, as in a crash) leaves nothing locked.
TEST(GameProcessTest, ASecondGameOnTheSameDataFolderSaysSoAndExitsWithTwo) {
    Testing::TempDir dir;
    // Held by pointer so the first game can be destroyed halfway through the test, before the last
    // run starts.
    auto first = std::make_unique<Testing::ChildProcess>(
        MENDREL_GAME_BINARY,
        WithoutDisplay(dir, {"--headless", "--scene", "LevelScene", "--level", "3", "--frames", "10000000"}));
    // By now the first game is well past start-up and holds the folder; starting the second any
    // earlier would leave open which of them got it.
    ASSERT_TRUE(first->WaitForOutput("[LevelBuilder] Level 3 loaded"));

    for (const bool headless : {true, false}) {
        ChildOptions options = WithoutDisplay(dir, headless ? std::vector<std::string>{"--headless", "--frames", "3"}
                                                            : std::vector<std::string>{});
        // A missing display also exits with 2, so the windowed pass names a driver to make sure
        // the refusal comes from the folder.
        options.env.emplace_back("SDL_VIDEODRIVER", "dummy");
        const auto second = RunChild(MENDREL_GAME_BINARY, options);
        ASSERT_TRUE(second.finished);
        EXPECT_EQ(second.code, 2) << second.err;
        // Counting line breaks over the whole of standard error shows that the refusal is the only
        // thing printed.
        EXPECT_EQ(Count(second.err, "\n"), 1) << "one line: " << second.err;
        EXPECT_NE(second.err.find("mendrel-match: Mendrel Match is already running on the data folder " +
                                  dir.Path().string()),
                  std::string::npos)
            << second.err;
    }

    // SIGKILL cannot be caught, so no clean-up code runs in the first game. Wait() then makes sure
    // it is really gone before the folder is tried again.
    first->Signal(SIGKILL);
    first->Wait();
    first.reset();
    const auto after = RunChild(MENDREL_GAME_BINARY, WithoutDisplay(dir, {"--headless", "--frames", "3"}));
    ASSERT_TRUE(after.finished);
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_EQ(after.err.find("already running"), std::string::npos) << after.err;
}

// A hostile data folder: the log as a FIFO (nobody reading it) or as a link to a file elsewhere. The
// game starts and runs as usual, logs to standard error only, and leaves the other file as it was.
TEST(GameProcessTest, ALogFileThatIsAFifoOrALinkIsNeverWrittenThrough) {
    for (const bool fifo : {true, false}) {
        Testing::TempDir dir;
        // A second folder puts the link's target outside the data folder.
        Testing::TempDir outside;
        const fs::path log = dir / "mendrel.log";
        if (fifo) {
            // Opening a FIFO for writing blocks while nobody reads it, so a careless open would
            // hang the game; the 30-second wait below turns that into a failure.
            ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
        } else {
            std::ofstream(outside / "notes.txt") << "mine\n";
            fs::create_symlink(outside / "notes.txt", log);
        }
        Testing::ChildProcess game(MENDREL_GAME_BINARY,
                                   WithoutDisplay(dir, {"--headless", "--scene", "LevelScene", "--level", "1", "--frames", "3"}));
        const auto run = game.Wait(std::chrono::seconds(30));
        ASSERT_TRUE(run.finished) << "the game hung on its log file";
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("[LevelBuilder] Level 1 loaded"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("logging to standard error only"), std::string::npos) << run.err;
        if (!fifo) {
            std::ifstream in(outside / "notes.txt");
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // Both the target's text and the link itself must survive: the game may neither write
            // through the link nor replace it with a log of its own.
            EXPECT_EQ(text, "mine\n");
            EXPECT_TRUE(fs::is_symlink(log));
        }
    }
}

}  // namespace
}  // namespace Match3::App
