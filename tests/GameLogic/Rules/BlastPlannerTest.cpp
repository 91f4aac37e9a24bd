// Blast planning: the pattern, the chain reaction in firing order with its beams, a board left as it
// was, and clearing the planned area with its obstacle hits.
#include <gtest/gtest.h>

#include <vector>

#include "GameLogic/Rules/BlastPlanner.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

// A row rocket that sets off a TNT, whose square sets off a column rocket.
constexpr const char* Chain = R"(
    r   g   b   v
    g   vro b   r
    hro r   tnt g)";

TEST(BlastPlannerTest, ATapFiresEveryPowerUpInTheAreaOnceInOrder) {
    const auto model = MakeBoard(Chain);
    const auto before = DrawBoard(model);
    const BlastPlan plan = BlastPlanner(false).PlanTap(model, {0, 0}, model.GetCell(0, 0));

    EXPECT_EQ(plan.Chained, (std::vector<FiredPowerUp>{{CellType::TNT, {2, 0}}, {CellType::VerticalRocket, {1, 1}}}));
    EXPECT_EQ(plan.Beams,
              (std::vector<FiredPowerUp>{{CellType::HorizontalRocket, {0, 0}}, {CellType::VerticalRocket, {1, 1}}}));
    const std::vector<CellPos> row{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    ASSERT_EQ(plan.Cells.Size(), 12u) << "the TNT's square takes the whole board";
    EXPECT_EQ(std::vector<CellPos>(plan.Cells.begin(), plan.Cells.begin() + 4), row) << "the rocket's row comes first";
    EXPECT_FALSE(plan.TntExclude);
    EXPECT_EQ(DrawBoard(model), before) << "planning changes nothing";
}

TEST(BlastPlannerTest, ClearingTheAreaHitsObstaclesAndLetsClearedCubesHitTheirNeighbours) {
    auto model = MakeBoard(Chain);
    const BlastPlan plan = BlastPlanner(false).PlanTap(model, {0, 0}, model.GetCell(0, 0));
    BoardEdit board(model);
    BlastPlanner::Clear(board, plan.Cells.Items());

    EXPECT_EQ(DrawBoard(model), NormalizePicture(". . . .\n. . . .\n. . . ."));
    // The vase cracks in the blast, then breaks beside the cubes cleared next to it.
    std::vector<BoardChange> vase;
    int popped = 0;
    for (const BoardChange& change : board.Changes()) {
        if (change.Pos == CellPos{3, 2}) vase.push_back(change);
        popped += change.Kind == ChangeKind::Popped;
    }
    EXPECT_EQ(vase, (std::vector<BoardChange>{
                        {ChangeKind::ObstacleStepped, {3, 2}, CellType::Vase2, CellType::Vase1, {}},
                        {ChangeKind::ObstacleCleared, {3, 2}, CellType::Vase1, CellType::Vase2, {}},
                    }));
    EXPECT_EQ(popped, 11);
}

TEST(BlastPlannerTest, ATntSwappedWithARocketFiresTheWideCrossWithoutARingOfItsOwn) {
    auto model = MakeBoard(R"(
        r  g  b  y  r
        g  b  y  r  g
        r  tnt hro b  y)");
    // The swipe from the TNT onto the rocket, exchanged as the turn engine does before planning.
    const auto tnt = model.GetCell(0, 1);
    const auto rocket = model.GetCell(0, 2);
    model.SwapCells(0, 1, 0, 2);
    const BlastPlan plan = BlastPlanner(false).PlanSwap(model, {1, 0}, {2, 0}, tnt, rocket);

    EXPECT_EQ(plan.TntExclude, (CellPos{2, 0}));
    ASSERT_EQ(plan.Beams.size(), 6u);
    EXPECT_EQ(plan.Beams.front(), (FiredPowerUp{CellType::HorizontalRocket, {2, -1}})) << "off-board beams stay";
    EXPECT_EQ(plan.Cells.Size(), 13u) << "the rows and columns next to the target and its own, on the board";
    EXPECT_TRUE(plan.Chained.empty()) << "the swapped pair is not fired again";
    EXPECT_FALSE(plan.ClearTwice);
}

}  // namespace
}  // namespace Match3::GameLogic
