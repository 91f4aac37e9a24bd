// Obstacle stages, the changes each hit lists, and the one-hit-per-call adjacency rule.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GameLogic/Rules/ObstacleSystem.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

// The goals counted by the obstacles that left, in order.
std::vector<CellType> Counted(const BoardEdit& board) {
    // Only `ObstacleCleared` changes count, so a vase that cracks or ice that loses a layer adds
    // nothing. `Type` is read because on a clear it holds the goal type, not what stood in the
    // cell.
    std::vector<CellType> types;
    for (const BoardChange& change : board.Changes()) {
        if (change.Kind == ChangeKind::ObstacleCleared) types.push_back(change.Type);
    }
    return types;
}

// An empty `changes` means the hit must do nothing; the test then compares the whole cell and not
// just its type.
struct HitCase {
    const char* code;
    CellType after;
    std::vector<BoardChange> changes;
};

TEST(ObstacleSystemTest, OneHitPerTypeAtColumnThreeRowOne) {
    const CellPos at{3, 1};
    // The arguments run in the opposite order to the change's fields, where the counted goal comes
    // before the old type: `cleared(Vase2, Vase1)` builds a change whose `Type` is `Vase1` and
    // whose previous type is `Vase2`.
    const auto cleared = [at](CellType was, CellType counted) {
        return std::vector<BoardChange>{{ChangeKind::ObstacleCleared, at, counted, was, {}}};
    };
    // For a step, `Type` is the stage the obstacle has now, so the same field means something
    // different here than on a clear.
    const auto stepped = [at](CellType was, CellType now) {
        return std::vector<BoardChange>{{ChangeKind::ObstacleStepped, at, now, was, {}}};
    };
    const std::vector<HitCase> cases = {
        {"bo", CellType::Empty, cleared(CellType::Box, CellType::Box)},
        {"s", CellType::Empty, cleared(CellType::Stone, CellType::Stone)},
        {"v", CellType::Vase2, stepped(CellType::Vase1, CellType::Vase2)},
        // A broken vase counts for the vase goal.
        {"v2", CellType::Empty, cleared(CellType::Vase2, CellType::Vase1)},
        {"ice", CellType::Ice1, stepped(CellType::Ice2, CellType::Ice1)},
        {"ice1", CellType::Empty, cleared(CellType::Ice1, CellType::Ice1)},
        {"r", CellType::Red, {}},
        {"hro", CellType::HorizontalRocket, {}},
        {".", CellType::Empty, {}},
    };
    const ObstacleSystem obstacles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Pictures list the top row first while row 0 is the bottom one, so the code under test
        // ends the upper line and lands at column 3, row 1, with a red directly below it.
        auto model = MakeBoard(std::string("r r r ") + c.code + "\n r r r r");
        // Taken by value before the hit, since the cell on the board may be rewritten by it.
        const auto before = model.GetCell(1, 3);
        BoardEdit board(model);

        obstacles.HitObstacle(at, board);

        EXPECT_EQ(model.GetCell(1, 3).Type, c.after);
        if (c.changes.empty()) {
            EXPECT_EQ(model.GetCell(1, 3), before) << "an untouched cell keeps its contents";
        }
        EXPECT_EQ(board.Changes(), c.changes);
        // Nothing else on the board moves.
        EXPECT_EQ(model.GetCell(0, 3).Type, CellType::Red);
    }
}

TEST(ObstacleSystemTest, HitOffTheBoardIsAnError) {
    // The board is one cell wide, so column 1 is the first position past its edge.
    auto model = MakeBoard("bo");
    BoardEdit board(model);
    EXPECT_THROW(ObstacleSystem().HitObstacle({1, 0}, board), std::out_of_range);
}

// `counted` is compared in order, so it also fixes the sequence in which obstacles are hit: around
// the single cleared cell 1,1 the vase above comes first, then the box on the left, then the ice
// on the right.
struct AdjacentCase {
    const char* name;
    const char* board;
    std::vector<CellPos> cleared;
    const char* after;
    std::vector<CellType> counted;
};

// Stones sit beside cleared cells in two cases and stay, although a direct hit does clear one. In
// the vase case the vase at 0,0 touches both 0,1 and 1,0, yet it only goes from `v` to `v2`; a
// second hit in the same call would remove it and count a goal.
TEST(ObstacleSystemTest, AdjacentClearsHitEachObstacleOncePerCall) {
    // The cleared positions are already empty, as the spawner leaves them.
    const std::vector<AdjacentCase> cases = {
        {"box over the middle of a three", R"(
            g  bo g
            .  .  .)",
         {{0, 0}, {1, 0}, {2, 0}}, R"(
            g  .  g
            .  .  .)",
         {CellType::Box}},
        {"vase touched twice only cracks", R"(
            .  .  g
            v  .  g)",
         {{0, 1}, {1, 1}, {1, 0}}, R"(
            .  .  g
            v2 .  g)",
         {}},
        {"ice loses one layer, stone stays", R"(
            s   .  ice
            g   .  g)",
         {{1, 1}, {1, 0}}, R"(
            s   .  ice1
            g   .  g)",
         {}},
        {"every kind around one cleared cell", R"(
            r  v2  r
            bo .   ice1
            r  s   r)",
         {{1, 1}}, R"(
            r  .   r
            .  .   .
            r  s   r)",
         {CellType::Vase1, CellType::Box, CellType::Ice1}},
        {"corner looks only at neighbours on the board", R"(
            bo r
            .  bo)",
         {{0, 0}}, R"(
            .  r
            .  .)",
         {CellType::Box, CellType::Box}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = MakeBoard(c.board);
        BoardEdit board(model);

        ObstacleSystem().ProcessAdjacentObstacles(c.cleared, board);

        // Comparing the whole picture also catches a hit on an obstacle that no cleared cell
        // touches.
        EXPECT_EQ(DrawBoard(model), NormalizePicture(c.after));
        EXPECT_EQ(Counted(board), c.counted);
    }
}

// The once-per-call limit must not outlast the call: the first group reaches the vase through 0,1
// and the second through 2,1, so two calls give two hits even with the same system and the same
// edit.
TEST(ObstacleSystemTest, VaseBesideTwoGroupsOfOneStepIsCrackedThenCleared) {
    auto model = MakeBoard(R"(
        .  .  .
        .  v  .
        .  .  .)");
    BoardEdit board(model);
    const ObstacleSystem obstacles;
    const std::vector<CellPos> first = {{0, 1}, {0, 0}};
    const std::vector<CellPos> second = {{2, 1}, {2, 2}};

    obstacles.ProcessAdjacentObstacles(first, board);
    EXPECT_EQ(model.GetCell(1, 1).Type, CellType::Vase2);
    obstacles.ProcessAdjacentObstacles(second, board);
    EXPECT_TRUE(model.GetCell(1, 1).IsEmpty());
    // One edit gathers the changes of both calls in order. The vase appears as `Vase2` when it
    // steps, then as `Vase1` when it clears, because the goal is counted under the first stage.
    EXPECT_EQ(board.Changes(), (std::vector<BoardChange>{
                                   {ChangeKind::ObstacleStepped, {1, 1}, CellType::Vase2, CellType::Vase1, {}},
                                   {ChangeKind::ObstacleCleared, {1, 1}, CellType::Vase1, CellType::Vase2, {}},
                               }));
}

}  // namespace
}  // namespace Match3::GameLogic
