// Blast planning: the pattern, the chain reaction in firing order with its beams, a board left as it
// was, and clearing the planned area with its obstacle hits.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "GameLogic/Rules/BlastPlanner.h"
#include "GameLogic/Rules/TurnRules.h"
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

// One plan reused for blast after blast (its memory kept, as the turn player keeps it) against a
// fresh plan for each: the same area, chain, beams and flags, on random boards of changing sizes full
// of power-ups, for every tap and every power-up swap.
TEST(BlastPlannerTest, AReusedPlanPlansWhatAFreshOneDoes) {
    std::mt19937 random(41);
    const CellType kinds[] = {CellType::Red,      CellType::Green,     CellType::Blue,
                              CellType::Box,      CellType::Vase1,     CellType::Empty,
                              CellType::TNT,      CellType::Lightning, CellType::HorizontalRocket,
                              CellType::VerticalRocket, CellType::LightBall};
    BlastPlan reused(0, 0);
    int compared = 0;
    const auto same = [&](const BlastPlan& fresh) {
        EXPECT_EQ(std::vector<CellPos>(reused.Cells.begin(), reused.Cells.end()),
                  std::vector<CellPos>(fresh.Cells.begin(), fresh.Cells.end()));
        for (const CellPos p : fresh.Cells) EXPECT_TRUE(reused.Cells.Contains(p));
        EXPECT_EQ(reused.Chained, fresh.Chained);
        EXPECT_EQ(reused.Beams, fresh.Beams);
        EXPECT_EQ(reused.TntExclude, fresh.TntExclude);
        EXPECT_EQ(reused.ClearTwice, fresh.ClearTwice);
        ++compared;
    };
    for (int round = 0; round < 40 && !HasFailure(); ++round) {
        const int rows = 2 + static_cast<int>(random() % 8);
        const int cols = 2 + static_cast<int>(random() % 8);
        Grid::GridModel model;
        model.Resize(rows, cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const CellType type = kinds[random() % std::size(kinds)];
                const int colour = Grid::Cell::IsCubeType(type) ? static_cast<int>(type) - 1 : -1;
                model.SetCellSilent(r, c, Grid::Cell::Make(type, colour));
            }
        }
        const BlastPlanner planner(round % 2 == 0);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const Grid::Cell cell = model.GetCell(r, c);
                if (!cell.IsPowerUp()) continue;
                if (cell.Type != CellType::LightBall) {
                    planner.PlanTap(model, {c, r}, cell, reused);
                    same(planner.PlanTap(model, {c, r}, cell));
                }
                for (const CellPos to : {CellPos{c + 1, r}, CellPos{c, r + 1}}) {
                    if (!model.IsInBounds(to.y, to.x)) continue;
                    const Grid::Cell other = model.GetCell(to.y, to.x);
                    // A light-ball combination is planned by the light ball's rules, not here.
                    if (TurnRules::IsLightBallCombo(cell.Type, other.Type) || other.IsEmpty()) continue;
                    // Planned with the cells exchanged, as a swap leaves them.
                    Grid::GridModel swapped = model;
                    swapped.SwapCells(r, c, to.y, to.x);
                    planner.PlanSwap(swapped, {c, r}, to, cell, other, reused);
                    same(planner.PlanSwap(swapped, {c, r}, to, cell, other));
                }
            }
        }
    }
    EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace Match3::GameLogic
