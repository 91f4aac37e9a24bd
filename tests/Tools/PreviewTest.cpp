// preview: a level's starting board drawn headless; the picture shows each cell where the board has it.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Core/TransitionManager.h"
#include "Platform/Storage/ResourceStore.h"
#include "Support/TestSupport.h"
#include "Tools/LevelSource.h"
#include "Tools/ShotSession.h"
#include "Tools/ToolRun.h"

namespace Match3::Tools {
namespace {

// Five by five, bottom row first: no match to settle, a box and a stone on two rows.
constexpr const char* SmallLevel = R"({"level_number": 1, "grid_width": 5, "grid_height": 5, "move_count": 9, "grid": [
    "r", "g", "b", "y", "r",
    "g", "bo", "y", "s", "b",
    "y", "b", "r", "g", "y",
    "b", "r", "g", "b", "g",
    "g", "y", "bo", "s", "r"]})";
// The same cells as the preview should show them, rows from the bottom: cubes by colour, B box, S stone.
constexpr const char* Cells[5] = {"rgbyr", "gBySb", "ybrgy", "brgbg", "gyBSr"};

struct Colour {
    double r = 0, g = 0, b = 0;
};

// The mean colour of a square of pixels round (x, y), y from the top.
Colour MeanAround(SDL_Surface* picture, int x, int y, int half) {
    Colour sum;
    int count = 0;
    for (int py = y - half; py <= y + half; ++py) {
        for (int px = x - half; px <= x + half; ++px) {
            if (px < 0 || py < 0 || px >= picture->w || py >= picture->h) continue;
            const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + py * picture->pitch;
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + px * picture->format->BytesPerPixel, picture->format->BytesPerPixel);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, picture->format, &r, &g, &b);
            sum.r += r;
            sum.g += g;
            sum.b += b;
            ++count;
        }
    }
    return {sum.r / count, sum.g / count, sum.b / count};
}

// What a cell's colour says it holds: a cube's colour, a box's brown (a yellow's green share is
// about 0.78 of its red, a box's 0.68) or a stone's grey.
char Classify(const Colour& c) {
    const double high = std::max({c.r, c.g, c.b});
    const double low = std::min({c.r, c.g, c.b});
    if (high - low < 40) return 'S';
    if (c.b > c.r + 40 && c.b > c.g) return 'b';
    if (c.g > c.r + 30 && c.g > c.b + 30) return 'g';
    if (c.r > c.g + 70 && c.r > c.b + 40) return 'r';
    if (c.r > c.b + 60 && c.g > c.b + 60) return c.g > 0.73 * c.r ? 'y' : 'B';
    return '?';
}

TEST(PreviewTest, ThePictureShowsEveryCellOfTheBoardWhereItLies) {
    Testing::LogCapture log;
    Testing::TempDir dir;
    const auto file = (dir / "small.json").string();
    std::ofstream(file) << SmallLevel;
    const auto png = dir / "small.png";
    const auto run = Testing::RunMendrelTool({"preview", "--level", file, "--out", png.string()});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    EXPECT_NE(run.out.find("9 moves"), std::string::npos) << run.out;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(IMG_Load(png.string().c_str()), SDL_FreeSurface);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 270);
    EXPECT_EQ(picture->h, 480);

    // Where the level screen puts each cell, from a session laid out as the preview's.
    const auto level = LevelSource::Open(LevelChoice{std::nullopt, file});
    Platform::ResourceStore::SetCurrent(level.Store());
    ShotSession::Setup setup;
    setup.width = 270;
    setup.height = 480;
    setup.level = level.SceneNumber();
    setup.seed = 1;
    ShotSession game(setup);
    game.Boot(Core::TransitionManager::LevelSceneName);
    const auto pitch = game.CellOnScreen({1, 0}).x - game.CellOnScreen({0, 0}).x;
    ASSERT_GT(pitch, 10.0f);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const char expected = Cells[row][col];
            const auto at = game.CellOnScreen({col, row});
            const Colour mean = MeanAround(picture.get(), static_cast<int>(at.x), picture->h - static_cast<int>(at.y),
                                           static_cast<int>(pitch * 0.3f));
            EXPECT_EQ(Classify(mean), expected) << "cell " << col << "," << row << " mean " << mean.r << " " << mean.g
                                                << " " << mean.b;
        }
    }
}

TEST(PreviewTest, BadArgumentsAndLevelsAreRefused) {
    Testing::LogCapture log;
    Testing::TempDir dir;
    const auto bad = (dir / "bad.json").string();
    std::ofstream(bad) << "{\"level_number\": 1";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"preview", "--out", "x.png"}, "preview needs --level N|FILE"},
        {{"preview", "--level", "3"}, "preview needs --out FILE.png"},
        {{"preview", "--level", "3", "--out", "x.png", "--zoom", "2"}, "preview: unknown option --zoom"},
        {{"preview", "--level", "3", "--out", (dir / "none" / "x.png").string()}, "no folder"},
        {{"preview", "--level", "3", "--out", "x.png", "--width", "10"}, "--width 10 is not a whole number in 90..2160"},
        {{"preview", "--level", bad, "--out", (dir / "x.png").string()}, "bad.json"},
    };
    for (const Case& c : cases) {
        const auto run = Testing::RunMendrelTool(c.args);
        EXPECT_EQ(run.code, ExitBadInput) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
}  // namespace Match3::Tools
