// Headless runs of the game binary: the pointer script's format and errors, the screenshot flags, and
// a scripted run that writes its pictures.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/CommandLine.h"
#include "App/InputScript.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Input/Input.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Support/TestSupport.h"

namespace Match3::App {
namespace {

using Kind = InputScriptEvent::Kind;

TEST(InputScriptTest, ReadsTimedPointerEventsSkippingCommentsAndBlankLines) {
    const InputScript script = InputScript::Parse(
        "# a swipe to the right\n"
        "\n"
        "10 down 100 200\n"
        "  12   move 120.5 200\n"
        "12 up 140 201\n");
    const auto& events = script.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[0].kind, Kind::Down);
    EXPECT_EQ(events[0].position, (Platform::Vec2{100, 200}));
    EXPECT_EQ(events[1].kind, Kind::Move);
    // The fraction is kept, and the extra spaces before and between the fields of that line do no
    // harm.
    EXPECT_EQ(events[1].position.x, 120.5f);
    EXPECT_EQ(events[2].kind, Kind::Up);
    // Line numbers count the comment and the blank line too, so an error message matches what an
    // editor shows.
    EXPECT_EQ(events[2].line, 5);
    EXPECT_EQ(script.LastFrame(), 12);
    // A script without events has no last frame; -1 lies below every valid frame number.
    EXPECT_EQ(InputScript::Parse("# nothing\n").LastFrame(), -1);
}

// Scripts measure y from the top, Input from the bottom, so Feed subtracts y from the screen
// height it is given: at height 100, y 40 becomes 60 and y 1 becomes 99.
TEST(InputScriptTest, FeedsEachFramesEventsInOrderWithTheOriginAtTheBottom) {
    InputScript script = InputScript::Parse("3 down 10 30\n3 up 12 40\n5 down 1 1\n");
    Platform::Input input;
    script.Feed(2, input, 100);
    EXPECT_FALSE(input.PointerPressedThisFrame());
    script.Feed(3, input, 100);
    // Press and release fall in the same frame, and neither may hide the other. The position is
    // that of the later event.
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_EQ(input.PointerPosition(), (Platform::Vec2{12, 60}));
    // Clears the pressed and released flags of frame 3; without it the check after frame 4 would
    // still see the old press.
    input.BeginFrame();
    script.Feed(4, input, 100);
    EXPECT_FALSE(input.PointerPressedThisFrame());
    script.Feed(5, input, 100);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Platform::Vec2{1, 99}));
}

TEST(InputScriptTest, AMalformedLineIsRefusedWithItsNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule. "nan" is refused although common number parsers accept it, since
    // it is no position on the screen. Frames may repeat, as in the test above, but may not go
    // backwards.
    const Case cases[] = {
        {"x down 1 2", "line 1: expected a frame number"},
        {"-4 down 1 2", "line 1: expected a frame number"},
        {"# ok\n5 press 1 2", "line 2: expected down, move or up"},
        {"5", "line 1: expected down, move or up"},
        {"5 down 1", "line 1: expected the pixel position X Y"},
        {"5 down 1 y", "line 1: expected the pixel position X Y"},
        {"5 down 1 2 3", "line 1: unexpected '3'"},
        {"5 down nan 2", "line 1: expected the pixel position X Y"},
        {"6 down 1 2\n5 up 1 2", "line 2: frame 5 comes after frame 6"},
    };
    for (const Case& c : cases) {
        // A plain EXPECT_THROW would not show the message, and here the line number and wording
        // matter as much as the exception type.
        try {
            InputScript::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(InputScript::Load("/nonexistent/script.txt"), std::invalid_argument);
}

TEST(HeadlessCommandLineTest, ScreenshotFramesAndScriptFlags) {
    const CommandLine options =
        ParseCommandLine({"--headless", "--script", "moves.txt", "--screenshot-at", "90", "--screenshot-at", "30",
                          "--screenshot-at", "90", "--screenshot", "out/board.png"});
    EXPECT_EQ(options.script, "moves.txt");
    // The requested frames come out sorted and without duplicates: 90, 30, 90 becomes 30, 90.
    EXPECT_EQ(options.screenshotAt, (std::vector<int>{30, 90}));
    EXPECT_EQ(options.frames, 90) << "without --frames the run reaches the last picture";
    EXPECT_FALSE(options.framesGiven);
    // The frame number goes in before the extension, so pictures from one run do not overwrite
    // each other or the final one.
    EXPECT_EQ(ScreenshotAtPath(options, 30), "out/board-30.png");
    EXPECT_EQ(ScreenshotAtPath(ParseCommandLine({"--headless"}), 7), "screenshot-7.png");

    // A script and timed screenshots both need --headless. A picture must also fall within the
    // run: frame 11 of 10 is refused, and so is frame 0.
    EXPECT_THROW(ParseCommandLine({"--script", "moves.txt"}), std::invalid_argument);
    EXPECT_THROW(ParseCommandLine({"--screenshot-at", "5"}), std::invalid_argument);
    EXPECT_THROW(ParseCommandLine({"--headless", "--frames", "10", "--screenshot-at", "11"}), std::invalid_argument);
    EXPECT_THROW(ParseCommandLine({"--headless", "--screenshot-at", "0"}), std::invalid_argument);
    EXPECT_NE(Usage().find("FRAME down X Y"), std::string::npos);
}

class HeadlessRunTest : public ::testing::Test {
protected:
    // RunGame works inside the test process, so the log file and the current stores would carry
    // over into later tests. TearDown runs before the fixture's members are destroyed, so the log
    // is redirected while the temporary directory still exists.
    void TearDown() override {
        Platform::Log::SetFile("");
        Platform::ResourceStore::SetCurrent(nullptr);
        Platform::PreferenceStore::SetCurrent(nullptr);
    }
    static std::pair<int, int> PictureSize(const std::filesystem::path& file) {
        SDL_Surface* picture = IMG_Load(file.string().c_str());
        // A missing or unreadable picture gives 0 x 0, which fails the size comparison without
        // ending the test program.
        if (picture == nullptr) return {0, 0};
        const std::pair<int, int> size{picture->w, picture->h};
        SDL_FreeSurface(picture);
        return size;
    }

    Testing::LogCapture log;
    Testing::TempDir dir;
};

// The script's pixels follow from the cell spacing: column 2 is at 21.6 + 2 * 37.8 = 97.2 and row
// 1 at 389.1 - 37.8 = 351.3, hence the press at 97, 351. The release at y 320 is inside row 2,
// whose centre is at 313.5.
TEST_F(HeadlessRunTest, AScriptedLevelRunPlaysItsMovesAndWritesEveryPicture) {
    // Once the level has settled, drag the green cube of row 1, column 2 up onto the yellow above it:
    // with seed 5 that lines up three yellows in row 1. The 7 x 8 board's cells are 37.8 pixels apart
    // on this screen, column 0 at x 21.6 and row 0 at y 389.1 from the top.
    std::ofstream(dir / "moves.txt") << "# swipe up\n40 down 97 351\n42 move 97 335\n43 up 97 320\n";
    const std::string shot = (dir / "level.png").string();
    // No --frames is given. The only timed picture is at frame 20 but the swipe ends at frame 43,
    // so the run must last beyond the script for the move to be counted.
    const CommandLine options = ParseCommandLine({"--headless", "--scene", "LevelScene", "--level", "1", "--seed", "5",
                                                  "--data-dir", dir.Path().string(), "--size", "270x480", "--script",
                                                  (dir / "moves.txt").string(), "--screenshot-at", "20", "--screenshot",
                                                  shot});
    EXPECT_EQ(RunGame(options), 0);
    EXPECT_EQ(PictureSize(dir / "level-20.png"), (std::pair<int, int>{270, 480}));
    EXPECT_EQ(PictureSize(shot), (std::pair<int, int>{270, 480}));
    EXPECT_TRUE(log.Contains("[LevelBuilder] Level 1 loaded")) << "the level scene ran";
    EXPECT_TRUE(log.Contains("[MoveCounter] Move consumed — 19 remaining.")) << "the scripted swipe played";

    std::ofstream(dir / "late.txt") << "500 down 1 1\n";
    // The only event is at frame 500 of a 100-frame run. The options parse without complaint;
    // RunGame must refuse the pair, since the event would otherwise be dropped silently.
    const CommandLine tooShort = ParseCommandLine({"--headless", "--frames", "100", "--data-dir", dir.Path().string(),
                                                   "--script", (dir / "late.txt").string()});
    EXPECT_THROW(RunGame(tooShort), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::App
