// The turn engine on the real board view: the level scene with the animated grid view, tile pool and
// swipe input, played headless to a settled board whose tiles show exactly what the model holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Core/ServiceLocator.h"
#include "Grid/View/GridView.h"
#include "Platform/Render/Camera.h"
#include "Platform/Tween/TweenManager.h"
#include "Pools/TilePool.h"
#include "Scenes/GameScenes.h"
#include "Support/BoardPicture.h"
#include "Support/LevelSceneHarness.h"

namespace Match3::Grid {
namespace {

// Adds the animated board view to the level scene fixture. Tests boot a level, step until logic
// and tweens have both come to rest, and then compare tiles with the model; comparing earlier
// would find tiles still on their way.
class GridViewLevelSceneTest : public Testing::LevelSceneFixture {
protected:
    void BootAnimated(int level) {
        // Registered before Boot, which asks for the scene by name.
        Scenes::RegisterGameScenes(engine, Scenes::LevelSceneConfig{.debugLevelOverride = level,
                                                                    .boardView = Scenes::LevelBoardView::Animated});
        engine.Boot("LevelScene");
        events.Attach();
    }

    GridView& Grid() const {
        auto view = engine.FindFirst<GridView>();
        // Thrown rather than asserted, because ASSERT cannot be used in a function that returns a
        // reference.
        if (!view) throw std::runtime_error("The level scene has no GridView");
        return *view;
    }

    // Steps until the board is idle and nothing animates any more.
    void Settle(int maxTicks = 3000) {
        int ticks = 0;
        // Steps at least once before looking: a swipe just queued has not reached the controller
        // yet, so the board would still count as idle. Idle alone is not enough either, as tweens
        // may outlast the turn. The tick limit turns a board that never rests into a failure
        // instead of a hang.
        do {
            Step();
            ++ticks;
        } while ((!Controller().IsIdle() || engine.Tweens().ActiveCount() > 0) && ticks < maxTicks);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Controller().IsIdle()) << events.Dump();
        ASSERT_EQ(engine.Tweens().ActiveCount(), 0u);
    }

    // Every cell: a visible tile at the cell's centre exactly where the model holds something,
    // showing the model's type; and no other tile of the pool is visible.
    void ExpectTilesMirrorModel() const {
        const GridModel& model = Model();
        const GridView& view = Grid();
        // Differences are gathered and reported together with the board, so one failure shows all
        // the wrong cells.
        std::ostringstream mismatches;
        int shown = 0;
        for (int row = 0; row < model.Rows(); ++row) {
            for (int col = 0; col < model.Columns(); ++col) {
                const CellType type = model.GetCell(row, col).Type;
                const auto tile = view.TileAt(row, col);
                // Skips only cells where both sides are empty. A tile left on an empty model cell
                // goes on to the checks below.
                if (type == CellType::Empty && !tile) continue;
                if (!tile) {
                    mismatches << "  (" << col << ", " << row << "): model " << ToString(type) << ", no tile\n";
                    continue;
                }
                // Counted even if the tile turns out wrong, since it is still in use by the board
                // and the pool count below must match.
                ++shown;
                if (tile->Shown() != type) {
                    mismatches << "  (" << col << ", " << row << "): model " << ToString(type) << ", tile "
                               << ToString(tile->Shown()) << "\n";
                }
                // Compared exactly, without a tolerance: a finished move has to land on the cell's
                // centre itself.
                if (tile->GetTransform().Position() != view.GridToWorld(row, col)) {
                    mismatches << "  (" << col << ", " << row << "): tile not at the cell's centre\n";
                }
                if (tile->GetTransform().LocalScale() != tile->NaturalScale()) {
                    mismatches << "  (" << col << ", " << row << "): tile not at rest scale\n";
                }
                if (!tile->Object().ActiveInHierarchy() || !tile->GetSpriteRenderer()->Enabled()) {
                    mismatches << "  (" << col << ", " << row << "): tile hidden\n";
                }
            }
        }
        EXPECT_TRUE(mismatches.str().empty()) << "tiles differ from the model:\n" << mismatches.str() << Board();
        const auto pool = Core::ServiceLocator::FindAlive<Pools::TilePool>();
        ASSERT_NE(pool, nullptr);
        // Tiles in use are those made minus those idle. A surplus means a tile that left the board
        // but was never returned to the pool.
        EXPECT_EQ(pool->CountAll() - pool->CountInactive(), shown) << "tiles in use beside the board's";
    }
};

TEST_F(GridViewLevelSceneTest, ALevelPlaysToASettledBoardWhoseTilesMatchTheModel) {
    // Plays a real level from the build's resources, handed to the fixture as level 7 so that the
    // scene loads it as its own.
    std::ifstream file(std::filesystem::path(MENDREL_BUILD_RESOURCES) / "Levels" / "level_07.json");
    std::ostringstream text;
    text << file.rdbuf();
    WriteLevelText(7, text.str());
    BootAnimated(7);
    Settle();
    ExpectTilesMirrorModel();
    EXPECT_TRUE(Core::ServiceLocator::FindAlive<Core::IGridView>() != nullptr);

    // Swipes until some turn has played (a move was consumed), settling after each.
    int played = 0;
    for (int row = 0; row < Model().Rows() && played < 3; ++row) {
        for (int col = 0; col + 1 < Model().Columns() && played < 3; ++col) {
            // Events pile up over the whole test, so a turn is recognised by the count growing. A
            // swap that uses no move leaves it unchanged and the scan goes on with the next pair.
            const std::size_t before = events.Count("MovesChanged");
            // Each cell is swiped to its right neighbour, bottom row first, until three swaps have
            // used a move.
            Swipe({col, row}, {col + 1, row});
            Settle();
            if (events.Count("MovesChanged") > before) {
                ++played;
                ExpectTilesMirrorModel();
            }
        }
    }
    EXPECT_EQ(played, 3) << events.Dump();
}

TEST_F(GridViewLevelSceneTest, APointerDragOnTheScreenPlaysASwap) {
    // Swapping row 0, column 2 (b) with the r above it turns the bottom row from r r b r into r r
    // r r, so the drag is a valid move.
    WriteLevel(1, R"(
        bo b  y  g
        b  y  r  b
        r  r  b  r
    )", 10);
    BootAnimated(1);
    Settle();
    // Drops what booting and settling produced, so that the first "Swiped" below belongs to the
    // drag.
    events.Clear();
    const GridView& view = Grid();
    const auto camera = Platform::Camera::Main(engine);
    // Goes through the camera, so the test covers the way from screen pixels back to cells, which
    // Swipe leaves out.
    const auto screen = [&](int row, int col) {
        const Platform::Vec3 at = camera->WorldToScreen(view.GridToWorld(row, col));
        return Platform::Vec2{at.x, at.y};
    };
    auto& input = engine.GetInput();
    input.PointerDown(screen(0, 2));
    // Press and release get a tick each, so the input sees a pointer that is held before it is let
    // go.
    Step();
    input.PointerUp(screen(1, 2));
    Step();
    Settle();
    ASSERT_FALSE(events.Only("Swiped").empty()) << events.Dump();
    // Columns come first in this text: column 2 from row 0 to row 1, an upward swipe.
    EXPECT_EQ(events.Only("Swiped").front(), "Swiped (2, 0) (2, 1)");
    EXPECT_TRUE(events.Has("MovesChanged")) << events.Dump();
    ExpectTilesMirrorModel();
}

}  // namespace
}  // namespace Match3::Grid
