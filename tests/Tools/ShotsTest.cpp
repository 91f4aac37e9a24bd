// The screen gallery: its command line, and a shot written by playing the real game headless.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "Support/TestSupport.h"
#include "Tools/Gallery.h"
#include "Tools/ToolRun.h"

namespace Match3::Tools {
namespace {

TEST(ShotsCommand, BadArgumentsAreRefusedWithTheShotNames) {
    Testing::LogCapture log;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case has one fault. The "," is a value that is present but holds no name once it is
    // split.
    const Case cases[] = {
        {{"shots"}, "shots needs --out DIR"},
        {{"shots", "--out"}, "option --out needs a value"},
        {{"shots", "--out", "x", "--only", ","}, "--only needs shot names"},
        {{"shots", "--out", "x", "--fast"}, "shots: unknown option --fast"},
    };
    for (const Case& c : cases) {
        const auto run = Testing::RunMendrelTool(c.args);
        EXPECT_EQ(run.code, ExitBadInput) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    Testing::TempDir dir;
    // One good name and one bad. The message is matched up to the second shot name, so shots may
    // be added further down the list.
    const auto run = Testing::RunMendrelTool({"shots", "--out", dir.Path().string(), "--only", "store,nosuch"});
    EXPECT_EQ(run.code, ExitBadInput);
    EXPECT_NE(run.err.find("no shot named nosuch (the shots are level-hud, store"), std::string::npos) << run.err;
    // Although store is a good name and comes first, it is not taken: the names are checked before
    // the first shot.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "nothing is taken when a name is wrong";
}

TEST(ShotsCommand, OnlyTheNamedShotsAreWrittenAsScreenSizedPictures) {
    Testing::LogCapture log;
    Testing::TempDir dir;
    const auto run = Testing::RunMendrelTool({"shots", "--out", dir.Path().string(), "--only", "store"});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    const auto file = dir / "store.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    // level-hud is a real shot name, so its absence shows that --only leaves the others out.
    EXPECT_FALSE(std::filesystem::exists(dir / "level-hud.png"));
    // IMG_Load returns null on failure and otherwise a surface that the caller has to free. The
    // null check is fatal because the size is read through the pointer.
    SDL_Surface* picture = IMG_Load(file.string().c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    // Reached even when a size is wrong, as EXPECT does not leave the test.
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace Match3::Tools
