// The bot's preview: a move played on a board copy with the obstacle, blast and gravity rules, and
// never a change to the board it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/TurnPlay.h"
#include "Support/BoardPicture.h"
#include "Tools/BotMoves.h"
#include "Tools/TurnPreview.h"

namespace Match3::Tools {
namespace {

using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

TEST(TurnPreviewTest, AMatchHitsItsNeighboursAndTheBoardFalls) {
    const auto board = MakeBoard(R"(
        y g r
        r r b
        bo v ice)");
    const std::string before = DrawBoard(board);
    TurnPreview preview(board, false);
    const PreviewTally tally = preview.Play({BotMove::Kind::Swap, {2, 1}, {2, 2}});
    EXPECT_EQ(tally.cubesCleared, 3);
    EXPECT_EQ(tally.obstacleHits, 3);      // the box goes, the vase cracks, the ice loses a layer
    EXPECT_EQ(tally.obstaclesCleared, 1);
    EXPECT_FALSE(tally.goalsMet);
    EXPECT_EQ(DrawBoard(preview.Board()), NormalizePicture(R"(
        .  .  .
        .  g  b
        y  v2 ice1)"));
    EXPECT_EQ(DrawBoard(board), before);
}

TEST(TurnPreviewTest, ATappedRocketClearsItsRowAndEachPreviewStartsAfresh) {
    const auto board = MakeBoard(R"(
        g b g
        r hro s)");
    TurnPreview preview(board, false);
    for (int i = 0; i < 2; ++i) {
        const PreviewTally tally = preview.Play({BotMove::Kind::Tap, {1, 0}, {1, 0}});
        EXPECT_EQ(tally.obstaclesCleared, 1);
        EXPECT_EQ(tally.cubesCleared, 1);
        EXPECT_EQ(tally.powerUpsUsed, 1);
        EXPECT_TRUE(tally.goalsMet);
    }
}

// The two-sweep transform against the plain definition (the nearest obstacle by Manhattan distance),
// on random boards from one cell to the largest, sparse and dense.
TEST(TurnPreviewTest, ObstacleDistancesAreTheManhattanDistanceToTheNearestObstacle) {
    std::mt19937 random(25);
    const Grid::CellType kinds[] = {Grid::CellType::Red, Grid::CellType::Box, Grid::CellType::Vase1,
                                    Grid::CellType::Ice1, Grid::CellType::Empty, Grid::CellType::HorizontalRocket};
    std::vector<int> distance;
    for (int round = 0; round < 300; ++round) {
        const int rows = 1 + static_cast<int>(random() % static_cast<unsigned>(Grid::GridModel::MaxSide));
        const int widest = std::min(Grid::GridModel::MaxSide, Grid::GridModel::MaxCells / rows);
        const int cols = 1 + static_cast<int>(random() % static_cast<unsigned>(widest));
        const unsigned density = random() % 4 == 0 ? 0 : 1 + random() % 60;  // per cent; none at all too
        Grid::GridModel board;
        board.Resize(rows, cols);
        std::vector<std::pair<int, int>> obstacles;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const bool obstacle = random() % 100 < density;
                const Grid::CellType type = obstacle ? kinds[1 + random() % 3] : kinds[random() % 2 == 0 ? 0 : 4 + random() % 2];
                board.SetCellSilent(r, c, Grid::Cell::Make(type, type == Grid::CellType::Red ? 0 : -1));
                if (obstacle) obstacles.emplace_back(r, c);
            }
        }
        TurnPreview::ObstacleDistances(board, distance);
        ASSERT_EQ(distance.size(), static_cast<std::size_t>(rows * cols));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                int nearest = -1;
                for (const auto& [orow, ocol] : obstacles) {
                    const int d = std::abs(orow - r) + std::abs(ocol - c);
                    if (nearest < 0 || d < nearest) nearest = d;
                }
                ASSERT_EQ(distance[static_cast<std::size_t>(r * cols + c)], nearest)
                    << rows << "x" << cols << " board, cell " << r << "," << c;
            }
        }
    }
}

// One preview reused over every legal move in a shuffled order (it restores only what the last move
// changed and looks for falls only in the changed columns of a settled board) against each move
// played on a fresh copy by a preview player judging it afresh and looking for falls over the whole
// board: the same board after, the same
// cascades and the same verdict on the goals; its tallies (the obstacle distances kept from the last
// board when the obstacles stand where they did) are those of a preview made for the move alone.
// Random 9x9 boards of cubes, obstacles, power-ups and holes, most of them settled first.
TEST(TurnPreviewTest, AReusedPreviewPlaysEachMoveAsAFreshCopyDoes) {
    std::mt19937 random(77);
    const Grid::CellType others[] = {Grid::CellType::Box,    Grid::CellType::Stone,  Grid::CellType::Vase1,
                                     Grid::CellType::Vase2,  Grid::CellType::Ice1,   Grid::CellType::Ice2,
                                     Grid::CellType::Empty,  Grid::CellType::TNT,    Grid::CellType::LightBall,
                                     Grid::CellType::Lightning, Grid::CellType::HorizontalRocket,
                                     Grid::CellType::VerticalRocket};
    const GameLogic::GravitySystem gravity;
    int played = 0;
    std::optional<TurnPreview> reused;
    for (int round = 0; round < 80 && !HasFatalFailure(); ++round) {
        Grid::GridModel board;
        board.Resize(9, 9);
        const unsigned colours = 3 + random() % 2;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (random() % 100 < 18) {
                    board.SetCellSilent(r, c, Grid::Cell::Make(others[random() % std::size(others)], -1));
                } else {
                    const auto colour = static_cast<int>(random() % colours);
                    board.SetCellSilent(r, c, Grid::Cell::Make(static_cast<Grid::CellType>(colour + 1), colour));
                }
            }
        }
        if (round % 5 != 0) {
            auto falls = gravity.CalculateFalls(board);
            gravity.ApplyFalls(board, falls);
        }
        auto moves = LegalMoves(board);
        std::shuffle(moves.begin(), moves.end(), random);
        const bool superActive = round % 3 == 0;
        // Carried over from round to round, as the bot keeps its previews.
        if (reused && reused->SuperActive() == superActive) {
            reused->Reset(board);
        } else {
            reused.emplace(board, superActive);
        }
        TurnPreview& preview = *reused;
        for (const BotMove& move : moves) {
            SCOPED_TRACE(move.ToScript() + "\n" + DrawBoard(board));
            const PreviewTally tally = preview.Play(move);
            const PreviewTally first = TurnPreview(board, superActive).Play(move);
            EXPECT_EQ(tally.obstacleHits, first.obstacleHits);
            EXPECT_EQ(tally.obstaclesCleared, first.obstaclesCleared);
            EXPECT_EQ(tally.cubesCleared, first.cubesCleared);
            EXPECT_EQ(tally.powerUpsUsed, first.powerUpsUsed);
            EXPECT_EQ(tally.made, first.made);
            EXPECT_EQ(tally.nearGoals, first.nearGoals);
            Grid::GridModel copy = TurnPreview::Copy(board);
            GameLogic::TurnPlay plain = GameLogic::TurnPlay::Preview(copy, superActive);
            ASSERT_TRUE(move.kind == BotMove::Kind::Tap ? plain.BeginTap(move.from)
                                                        : plain.BeginSwipe(move.from, move.to).has_value());
            int clears = 0;
            for (auto step = plain.Next(); step != GameLogic::TurnPlay::Step::Done; step = plain.Next()) {
                clears += step == GameLogic::TurnPlay::Step::Cleared ? 1 : 0;
            }
            ASSERT_EQ(DrawBoard(preview.Board()), DrawBoard(copy));
            EXPECT_EQ(tally.cascades, clears - 1);
            const bool obstacleLeft = std::any_of(copy.Cells().begin(), copy.Cells().end(),
                                                  [](const Grid::Cell& cell) { return cell.IsObstacle(); });
            EXPECT_EQ(tally.goalsMet, !obstacleLeft);
            ++played;
        }
    }
    EXPECT_GT(played, 1000) << "the boards offer moves to compare";
}

// A preview reset to a board of another shape whose obstacles sit at the same cell indices (a wide
// board and its tall transpose) measures the distances afresh.
TEST(TurnPreviewTest, AResetToAnotherShapeMeasuresTheDistancesAgain) {
    std::mt19937 random(5);
    int compared = 0;
    for (int round = 0; round < 40 && !HasFatalFailure(); ++round) {
        const int rows = 3 + static_cast<int>(random() % 3);
        const int cols = rows + 1 + static_cast<int>(random() % 3);
        std::vector<bool> obstacle(static_cast<std::size_t>(rows * cols));
        for (std::size_t i = 0; i < obstacle.size(); ++i) obstacle[i] = random() % 6 == 0;
        const auto make = [&](int r, int c) {
            Grid::GridModel board;
            board.Resize(r, c);
            for (int i = 0; i < r * c; ++i) {
                const auto colour = static_cast<int>(random() % 3);
                board.SetCellSilent(i / c, i % c,
                                    obstacle[static_cast<std::size_t>(i)]
                                        ? Grid::Cell::Make(Grid::CellType::Box, -1)
                                        : Grid::Cell::Make(static_cast<Grid::CellType>(colour + 1), colour));
            }
            return board;
        };
        const Grid::GridModel wide = make(rows, cols);
        const Grid::GridModel tall = make(cols, rows);
        TurnPreview reused(wide, false);
        reused.Reset(tall);
        for (const BotMove& move : LegalMoves(tall)) {
            SCOPED_TRACE(move.ToScript() + "\n" + DrawBoard(tall));
            EXPECT_EQ(reused.Play(move).nearGoals, TurnPreview(tall, false).Play(move).nearGoals);
            ++compared;
        }
    }
    EXPECT_GT(compared, 20) << "the boards offer moves to compare";
}

}  // namespace
}  // namespace Match3::Tools
