// The level board fits between the interface's bars: at a phone's 9:16 and 9:19.5, a tablet's 3:4 and
// a landscape desktop window, every cell of the tallest and the widest levels lies on screen, clear of
// the HUD bar, the goal strip, the guidance line, the toolbar and the status bar, and a press on it
// reaches that cell.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Core/ServiceLocator.h"
#include "Data/MendrelEconomy.h"
#include "Grid/View/GridView.h"
#include "Input/BoardInputGate.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectLayout.h"
#include "Scenes/GameScenes.h"
#include "Scenes/LevelSceneBoard.h"
#include "Scenes/LevelSceneInterface.h"
#include "Support/TestSupport.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/MendrelPresentation.h"

namespace Match3::Scenes {
namespace {

// Window size in pixels, with the name used in the failure trace.
struct Screen {
    const char* name;
    int width;
    int height;
};


TEST(BoardFit, EveryCellOfTheTallestAndWidestLevelsIsVisibleAndTappable) {
    Testing::LogCapture log;
    Testing::TempDir dir;
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    const Screen screens[] = {
        {"portrait 9:16", 540, 960}, {"tall phone 9:19.5", 540, 1170}, {"tablet 3:4", 768, 1024}, {"desktop 16:9", 1280, 720}};
    // Level 40 is one of the 9 x 11 boards, level 16 one of the 9 x 7.
    for (const int level : {40, 16}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + ", level " + std::to_string(level));
            // The current store is replaced before the economy is reloaded and before the engine
            // exists, so the round's setup runs with preferences kept in the test's temporary
            // folder.
            Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(dir / "prefs.json"));
            Data::MendrelEconomy::Reload();
            // Each screen and level gets an engine of its own, since the window size is given when
            // the engine is made.
            Platform::Engine engine(Platform::EngineOptions{
                .headless = true, .width = screen.width, .height = screen.height, .renderEveryFrame = false});
            RegisterGameScenes(engine, LevelSceneConfig{.debugLevelOverride = level, .boardView = LevelBoardView::Animated});
            engine.AddStartupHook([](Platform::Engine& booted) {
                UI::CanvasPointerTargets::Install(booted);
                UI::MendrelPresentation::Boot(booted);
            });
            engine.Boot("LevelScene");
            // The boot is followed by 30 frames before anything is measured; the view must be
            // built by then, which the assertion below checks.
            for (int i = 0; i < 30; ++i) engine.Step(Platform::FixedStep);

            const auto view = engine.FindFirst<Grid::GridView>();
            const auto camera = Platform::Camera::Main(engine);
            // ASSERT, because the three objects are dereferenced from here on.
            ASSERT_TRUE(view && camera && view->IsBuilt());
            const auto w = static_cast<float>(screen.width);
            const auto h = static_cast<float>(screen.height);
            // The layout read without a scene (the replay tool's) is the grid view's own.
            const Grid::BoardLayout layout = LevelBoardLayout({w, h}, view->Rows(), view->Columns());
            // Cell size and the centre of the top right cell together fix the whole grid: a wrong
            // origin or spacing would show at that far corner. GridToWorld and CellCentre take
            // row, then column.
            EXPECT_EQ(layout.cellSize, view->CellSize());
            EXPECT_EQ(layout.CellCentre(view->Rows() - 1, view->Columns() - 1),
                      view->GridToWorld(view->Rows() - 1, view->Columns() - 1));
            // The bars' share of the screen (above and below the board in a tall window, beside it in a
            // wide one); their buttons are checked one by one below.
            const Grid::GridView::ScreenInsets bars = LevelInterfaceInsets({w, h});
            // Screen y grows upwards from the bottom edge, so the top bar is subtracted from the
            // height while the bottom bar is used as it is. With a height of 960 and a top bar of
            // 100, cells must end at 860.
            const float top = h - bars.top;
            const float bottom = bars.bottom;
            const float left = bars.left;
            const float right = w - bars.right;
            if (screen.width > screen.height) {
                EXPECT_GT(bars.left, 0.0f) << "a wide window has the bars beside the board";
            }
            const auto targets = Platform::PointerDispatcher::Of(engine)->Targets();
            // Without this an empty list would let the overlap check below pass for each cell
            // without testing anything.
            ASSERT_FALSE(targets.empty()) << "the store's buttons are up";

            const float half = view->CellSize() * 0.5f;
            int problems = 0;
            for (int row = 0; row < view->Rows(); ++row) {
                for (int col = 0; col < view->Columns(); ++col) {
                    const Platform::Vec3 centre = view->GridToWorld(row, col);
                    // The cell's lower left and upper right corners in pixels; comparing the
                    // corners and not the centre catches a cell that is only partly covered.
                    const Platform::Vec3 low = camera->WorldToScreen({centre.x - half, centre.y - half, 0.0f});
                    const Platform::Vec3 high = camera->WorldToScreen({centre.x + half, centre.y + half, 0.0f});
                    const Platform::Vec3 mid = camera->WorldToScreen(centre);
                    const bool inside = low.x >= left && high.x <= right && low.y >= bottom && high.y <= top;
                    bool underButton = false;
                    for (const auto& t : targets) {
                        // Two rectangles overlap when each starts before the other ends on both
                        // axes. The comparisons are strict, so a button ending at x = 100 does not
                        // touch a cell beginning at 100.
                        underButton = underButton || (low.x < t.rect.x + t.rect.width && high.x > t.rect.x &&
                                                      low.y < t.rect.y + t.rect.height && high.y > t.rect.y);
                    }
                    Grid::CellPos hit;
                    const Platform::Vec3 world = camera->ScreenToWorld({mid.x, mid.y, 10.0f});
                    // The centre is taken to the screen and back, and must land on the same cell
                    // and not count as a button press. The grid loop has row and column, while
                    // CellPos takes the column first.
                    const bool reaches = view->TryWorldToGrid(world, hit) && hit == Grid::CellPos{col, row} &&
                                         !Input::BoardInputGate::OverButton({mid.x, mid.y});
                    if (!inside || underButton || !reaches) {
                        // Only the first three bad cells are described, as a misplaced board could
                        // produce up to 99 messages; the total is still counted and checked after
                        // the loops.
                        if (++problems <= 3) {
                            ADD_FAILURE() << "cell (" << col << ", " << row << ") spans y " << low.y << ".." << high.y
                                          << ", x " << low.x << ".." << high.x << " (free: y " << bottom << ".." << top
                                          << ", x " << left << ".." << right << ")" << (underButton ? ", under a button" : "")
                                          << (reaches ? "" : ", a press does not reach it");
                        }
                    }
                }
            }
            EXPECT_EQ(problems, 0);
            // Twice the orthographic size is the visible height in world units, so this turns the
            // cell size into pixels. For example, a cell of 0.5 with an orthographic size of 5 on
            // a 960 pixel screen is 0.5 / 10 * 960 = 48.
            EXPECT_GT(view->CellSize() / (2.0f * camera->OrthographicSize()) * h, 24.0f) << "cells stay finger-sized";
            // The gate is reached through static calls, so its registrations would outlast this
            // round's engine; they are emptied before the engine goes out of scope.
            Input::BoardInputGate::RegisterPointerTargets({});
            Input::BoardInputGate::RegisterBlocker({});
        }
    }
    // The stores are global as well and are unset while the temporary folder still exists, so
    // later tests do not inherit them.
    Platform::PreferenceStore::SetCurrent(nullptr);
    Platform::ResourceStore::SetCurrent(nullptr);
    Data::MendrelEconomy::Reload();
}

// A board fitted again (a resized window, or other bars) moves every tile to its cell at the new size.
TEST(BoardFit, ABoardFittedAgainMovesEveryTileToItsCell) {
    Testing::LogCapture log;
    Testing::TempDir dir;
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(dir / "prefs.json"));
    {
        // The engine lives in an inner block so that it is destroyed before the stores are unset
        // below.
        Platform::Engine engine(Platform::EngineOptions{.headless = true, .renderEveryFrame = false});
        RegisterGameScenes(engine, LevelSceneConfig{.debugLevelOverride = 40, .boardView = LevelBoardView::Animated});
        engine.Boot("LevelScene");
        for (int i = 0; i < 30; ++i) engine.Step(Platform::FixedStep);
        const auto view = engine.FindFirst<Grid::GridView>();
        const auto camera = Platform::Camera::Main(engine);
        ASSERT_TRUE(view && camera && view->IsBuilt());
        const float before = view->CellSize();

        // Bars twice as tall at the top: the board shrinks and moves down, below them.
        view->SetScreenInsets([](Platform::Vec2 screen) {
            Grid::GridView::ScreenInsets insets = LevelInterfaceInsets(screen);
            insets.top *= 2.0f;
            return insets;
        });
        // The new size is read only after a frame has run.
        engine.Step(Platform::FixedStep);
        EXPECT_LT(view->CellSize(), before);
        // The window has the default size of 540x960. The limit is worked out from the original
        // insets, independently of the function passed to the view.
        const float top = 960.0f - 2.0f * LevelInterfaceInsets({540.0f, 960.0f}).top;
        const Platform::Vec3 topCell = view->GridToWorld(view->Rows() - 1, 0);
        // Half a cell above the centre of the top row is the board's upper edge; half a pixel is
        // allowed for rounding in the projection.
        EXPECT_LE(camera->WorldToScreen({topCell.x, topCell.y + view->CellSize() * 0.5f, 0.0f}).y, top + 0.5f);
        int misplaced = 0;
        for (int row = 0; row < view->Rows(); ++row) {
            for (int col = 0; col < view->Columns(); ++col) {
                const auto tile = view->TileAt(row, col);
                // A cell without a tile has nothing to move and is passed over.
                if (!tile) continue;
                const Platform::Vec3 at = tile->GetTransform().Position();
                const Platform::Vec3 cell = view->GridToWorld(row, col);
                // Only x and y are compared, with a small tolerance for float rounding; depth is
                // left out.
                if (std::fabs(at.x - cell.x) > 1e-4f || std::fabs(at.y - cell.y) > 1e-4f) ++misplaced;
            }
        }
        EXPECT_EQ(misplaced, 0);
    }
    Platform::PreferenceStore::SetCurrent(nullptr);
    Platform::ResourceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Match3::Scenes
