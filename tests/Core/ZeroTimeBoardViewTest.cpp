// The zero-time board view against the board view contract: tile bookkeeping per operation, every
// animation completing on the next tick (never inside the call), the refused swap's callback.
#include <gtest/gtest.h>

#include "Core/ZeroTimeBoardView.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/TweenManager.h"
#include "Support/BoardPicture.h"
#include "Support/TestSupport.h"

namespace Match3::Core {
namespace {

using Grid::CellType;

// Drives the view directly on a small board, checking tile references right after a call and
// tweens after one engine step. The view is a component made by the scene callback, so SetUp must
// boot the scene before it can build the board. The picture's bottom line is row 0: the box is at
// row 0, column 0, and the empty cell at row 1, column 2.
class ZeroTimeBoardViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("Board", [this](Platform::Scene& scene) {
            view = scene.CreateObject("Board")->AddComponent<ZeroTimeBoardView>();
        });
        engine.Boot("Board");
        model = Testing::MakeBoard(R"(
            r  g  .
            bo b  hro
        )");
        view->BuildView(model);
    }

    // Asserts that the tween completes on the next tick and not before.
    void ExpectCompletesNextTick(const ViewTween& tween) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(tween, nullptr);
        int completions = 0;
        tween->OnComplete([&completions] { ++completions; });
        EXPECT_EQ(completions, 0) << "completed inside the call that created it";
        engine.Step(Platform::FixedStep);
        EXPECT_EQ(completions, 1);
    }

    Testing::LogCapture log;
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};
    std::shared_ptr<ZeroTimeBoardView> view;
    Grid::GridModel model;
};

TEST_F(ZeroTimeBoardViewTest, BuildsATileForEveryNonEmptyCellAndMapsCellsToTheWorld) {
    EXPECT_EQ(view->ShownAt(0, 0), CellType::Box);
    EXPECT_EQ(view->ShownAt(0, 2), CellType::HorizontalRocket);
    EXPECT_EQ(view->ShownAt(1, 2), std::nullopt);
    EXPECT_EQ(view->GetTileView(1, 2), nullptr);
    EXPECT_EQ(view->GetTileView(5, 0), nullptr) << "off the board";
    EXPECT_EQ(view->GridToWorld(0, 0), (Platform::Vec3{-4.0f, -5.0f, 0.0f}));
    // Row comes first, and one cell is one world unit: row 2, column 3 gives x = -4 + 3 = -1 and y
    // = -5 + 2 = -3. The position need not be on the board, which has only rows 0 and 1 and
    // columns 0 to 2.
    EXPECT_EQ(view->GridToWorld(2, 3), (Platform::Vec3{-1.0f, -3.0f, 0.0f}));
}

TEST_F(ZeroTimeBoardViewTest, MovesTileReferencesDuringEachCall) {
    auto boxTile = view->TileAt(0, 0);
    auto blueTile = view->TileAt(0, 1);

    // Swap positions are column first, while TileAt takes row first: {1, 0} is the cell read back
    // as TileAt(0, 1).
    ExpectCompletesNextTick(view->AnimateSwap({0, 0}, {1, 0}));
    EXPECT_EQ(view->TileAt(0, 1), boxTile);
    EXPECT_EQ(view->TileAt(0, 0), blueTile);

    ExpectCompletesNextTick(view->MoveTileView(1, 1, 1, 2));
    EXPECT_EQ(view->ShownAt(1, 1), std::nullopt);
    EXPECT_EQ(view->ShownAt(1, 2), CellType::Green);

    // The move above emptied row 1, column 1. A tween still comes back and completes, so a caller
    // that waits for it is not left hanging, and the box at the target stays.
    ExpectCompletesNextTick(view->MoveTileView(1, 1, 0, 1));  // no tile at the source: nothing moves
    EXPECT_EQ(view->TileAt(0, 1), boxTile);

    ExpectCompletesNextTick(view->SpawnTileAt(1, 1, Grid::Cell::Make(CellType::Yellow, 3), {7.0f, 8.0f, 0.0f}));
    EXPECT_EQ(view->ShownAt(1, 1), CellType::Yellow);
    EXPECT_EQ(view->TileAt(1, 1)->SpawnedFrom(), (Platform::Vec3{7.0f, 8.0f, 0.0f}));

    // Both calls drop the tile reference at once; there is no tween to wait for.
    view->ClearCell(1, 1);
    view->MergeCell(0, 2, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(view->ShownAt(1, 1), std::nullopt);
    EXPECT_EQ(view->ShownAt(0, 2), std::nullopt);

    // This is still the red tile of the picture. It is changed in place through the tile, and the
    // view's lookup reports the new type.
    view->GetTileView(1, 0)->UpdateVisual(Grid::Cell::Make(CellType::TNT, -1));
    EXPECT_EQ(view->ShownAt(1, 0), CellType::TNT);
    EXPECT_EQ(boxTile->Shown(), CellType::Box) << "a held tile keeps what it showed";
}

TEST_F(ZeroTimeBoardViewTest, MovesAndDropsOfOneFrameShareOneTweenThatCompletesOnTheNextTick) {
    const auto fall = view->MoveTileView(1, 1, 1, 2);
    // Refills the cell that the fall has just emptied, within the same frame.
    const auto drop = view->SpawnTileAt(1, 1, Grid::Cell::Make(CellType::Yellow, 3), {0.0f, 9.0f, 0.0f});
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(drop, fall);
    EXPECT_NE(view->AnimateSwap({0, 0}, {1, 0}), fall) << "a swap is awaited on its own";

    auto batch = engine.Tweens().CreateSequence();
    // The shared tween now belongs to a sequence, and later calls of this frame must still get
    // that same tween.
    batch->Join(fall);
    int completions = 0;
    batch->OnComplete([&completions] { ++completions; });
    // Source and target are the same cell, so this asks for the frame's tween without changing the
    // board.
    EXPECT_EQ(view->MoveTileView(0, 2, 0, 2), fall) << "still the same frame";
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(completions, 1);

    const auto next = view->MoveTileView(1, 2, 1, 1);
    EXPECT_NE(next, fall) << "a new frame gets a new tween";
    ExpectCompletesNextTick(next);
}

TEST_F(ZeroTimeBoardViewTest, AWholeStepAtOnceLeavesTheTilesAsOneCallAtATimeAndHandsOnTheSharedTweenOnce) {
    // Two views of the same board get the same step, one through the batch calls and one through a
    // call per tile, and must end up alike.
    const Grid::GridModel board = Testing::MakeBoard(R"(
        r  .  g
        .  b  .
        y  .  v
    )");
    auto single = engine.ActiveScene().CreateObject("Single")->AddComponent<ZeroTimeBoardView>();
    view->BuildView(board);
    single->BuildView(board);
    // A fall, one from an empty cell, one off the board, and a refill of two columns, each bottom up.
    const TileMove moves[] = {{0, 0, 1, 0}, {0, 1, 2, 1}, {1, 1, 2, 1}, {2, 2, 5, 2}};
    // Column first, unlike the moves above, which give row then column: {0, 1} is row 1 of column
    // 0.
    const Grid::CellPos spawns[] = {{0, 1}, {0, 0}, {2, 1}};

    std::vector<ViewTween> whole;
    const ViewTweenSink keep = [&whole](const ViewTween& tween) { whole.push_back(tween); };
    view->MoveTiles(moves, keep);
    view->SpawnTiles(board, spawns, keep);
    view->LandTiles(moves);
    std::vector<ViewTween> oneByOne;
    const ViewTweenSink keepToo = [&oneByOne](const ViewTween& tween) { oneByOne.push_back(tween); };
    // The qualified name bypasses the virtual call, so the interface's own version runs instead of
    // the view's override. That version is the reference for the result.
    single->IGridView::MoveTiles(moves, keepToo);
    single->IGridView::SpawnTiles(board, spawns, keepToo);
    single->IGridView::LandTiles(moves);

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE((Grid::CellPos{col, row}.ToString()));
            ASSERT_EQ(view->ShownAt(row, col), single->ShownAt(row, col));
            if (const auto tile = view->TileAt(row, col)) {
                EXPECT_EQ(tile->SpawnedFrom(), single->TileAt(row, col)->SpawnedFrom());
                EXPECT_EQ(tile->Landings(), single->TileAt(row, col)->Landings());
            }
        }
    }
    // The board has rows 0 to 2. Column 0 gets two new tiles, and the second starts at row 4, so
    // the two do not start from the same place.
    EXPECT_EQ(view->TileAt(0, 0)->SpawnedFrom(), view->GridToWorld(4, 0)) << "the second new tile of a column";
    EXPECT_EQ(view->TileAt(1, 0)->Landings(), 1);
    ASSERT_EQ(whole.size(), 2u) << "one tween for the moves, one for the drops";
    EXPECT_EQ(whole[0], whole[1]);
    EXPECT_EQ(whole[0], view->MoveTileView(0, 2, 0, 2)) << "the frame's shared tween";
    // Four moves and three spawns each hand on a tween, 4 + 3 = 7, even the moves that have no
    // tile or leave the board. LandTiles takes no sink and adds none.
    EXPECT_EQ(oneByOne.size(), 7u);
    view->MoveTiles({}, keep);
    EXPECT_EQ(whole.size(), 2u) << "no moves, nothing to await";
}

TEST_F(ZeroTimeBoardViewTest, RefusedSwapCallsBackOnceLaterOrAtOnceWithoutTiles) {
    int calls = 0;
    view->AnimateInvalidSwap({0, 0}, {1, 0}, [&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(view->ShownAt(0, 0), CellType::Box) << "tile references are unchanged";
    engine.Step(Platform::FixedStep);
    // The second step would expose a callback that fires again on a later tick.
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(calls, 1);

    // Takes the green tile away. The other cell, column 2 of row 1, is empty in the picture, so
    // the next swap finds no tile at either end.
    view->ClearCell(1, 1);
    view->AnimateInvalidSwap({2, 1}, {1, 1}, [&calls] { ++calls; });
    EXPECT_EQ(calls, 2) << "neither cell has a tile: at once";
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace Match3::Core
