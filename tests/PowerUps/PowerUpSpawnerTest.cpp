// Applying match groups to the board: the changes listed in order, the model afterwards, the cells emptied.
#include <gtest/gtest.h>

#include <vector>

#include "GameLogic/Rules/MatchFinder.h"
#include "PowerUps/PowerUpSpawner.h"
#include "Support/BoardPicture.h"

namespace Match3::PowerUps {
namespace {

using GameLogic::BoardChange;
using GameLogic::BoardEdit;
using GameLogic::ChangeKind;
using Grid::CellPos;
using Grid::CellType;

// A function that returns a value cannot use ASSERT, so a board without a match fails the EXPECT
// and yields a default group instead of calling front() on an empty vector.
GameLogic::MatchGroup OnlyGroup(const Grid::GridModel& model) {
    const auto groups = GameLogic::MatchFinder().FindAllMatches(model);
    EXPECT_EQ(groups.size(), 1u);
    return groups.empty() ? GameLogic::MatchGroup{} : groups.front();
}

TEST(PowerUpSpawnerTest, LineOfThreeClearsEveryCellInOrder) {
    auto model = Testing::MakeBoard("g b y\nr r r");
    BoardEdit board(model);
    // The board is 3x2, so {9, 9} can only be a leftover entry; it would still be there if the
    // spawner appended to the list.
    std::vector<CellPos> emptied{{9, 9}};
    PowerUpSpawner().ProcessMatchGroup(OnlyGroup(model), board, emptied);

    const auto popped = [](CellPos p) { return BoardChange{ChangeKind::Popped, p, CellType::Red, CellType::Red, {}}; };
    EXPECT_EQ(board.Changes(), (std::vector<BoardChange>{popped({0, 0}), popped({1, 0}), popped({2, 0})}));
    EXPECT_EQ(emptied, (std::vector<CellPos>{{0, 0}, {1, 0}, {2, 0}})) << "the list is replaced";
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture("g b y\n. . ."));
}

TEST(PowerUpSpawnerTest, PowerUpGroupMergesTowardSpawnCellThenCreatesThePowerUp) {
    auto model = Testing::MakeBoard("y g y g\nb b b b");
    auto group = OnlyGroup(model);
    ASSERT_EQ(group.PowerUpSpawnCell, (CellPos{1, 0}));
    // GetCell takes the row first, so (0, 1) is the cell {1, 0}. The copy is taken before the edit
    // replaces that cube.
    const auto cube = model.GetCell(0, 1);
    BoardEdit board(model);
    std::vector<CellPos> emptied;
    PowerUpSpawner().ProcessMatchGroup(group, board, emptied);

    const auto merged = [](CellPos p) {
        return BoardChange{ChangeKind::Merged, p, CellType::Blue, CellType::Blue, {1, 0}};
    };
    // The spawn cell gets no Merged entry of its own: four blues give three merges pointing at {1,
    // 0}, then the PowerUpMade entry that replaces the fourth.
    EXPECT_EQ(board.Changes(),
              (std::vector<BoardChange>{merged({0, 0}), merged({2, 0}), merged({3, 0}),
                                        {ChangeKind::PowerUpMade, {1, 0}, CellType::HorizontalRocket, CellType::Blue, {}}}));
    // {1, 0} is left out because it now holds the rocket.
    EXPECT_EQ(emptied, (std::vector<CellPos>{{0, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture("y g y g\n. hro . ."));
    EXPECT_NE(model.GetCell(0, 1), cube) << "the power-up is a new cell";
    EXPECT_EQ(model.GetCell(0, 1).ColorIndex, -1);
}

}  // namespace
}  // namespace Match3::PowerUps
