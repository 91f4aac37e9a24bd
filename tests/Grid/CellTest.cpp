// Cell classification over all sixteen types, and fresh empty cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Grid/Cell.h"
#include "Grid/CellPos.h"

namespace Match3::Grid {
namespace {

// One expected row per cell type; the flags stand in the order in which the test compares them
// with the Cell methods.
struct Classification {
    CellType type;
    // Pins the enumerator's underlying value, so inserting or reordering types fails here instead
    // of silently shifting numbers.
    int number;
    const char* name;
    bool empty, cube, obstacle, powerUp, canFall, canBeSwapped;
};

// Empty has no flag but its own, and each other type is exactly one of cube, obstacle or power-up.
// Obstacles differ among themselves: vases fall and can be swapped, while boxes, stones and ice
// stay put. In every row falling and swapping go together.
const std::vector<Classification> Table = {
    {CellType::Empty, 0, "Empty", true, false, false, false, false, false},
    {CellType::Red, 1, "Red", false, true, false, false, true, true},
    {CellType::Green, 2, "Green", false, true, false, false, true, true},
    {CellType::Blue, 3, "Blue", false, true, false, false, true, true},
    {CellType::Yellow, 4, "Yellow", false, true, false, false, true, true},
    {CellType::Box, 5, "Box", false, false, true, false, false, false},
    {CellType::Stone, 6, "Stone", false, false, true, false, false, false},
    {CellType::Vase1, 7, "Vase1", false, false, true, false, true, true},
    {CellType::Vase2, 8, "Vase2", false, false, true, false, true, true},
    {CellType::HorizontalRocket, 9, "HorizontalRocket", false, false, false, true, true, true},
    {CellType::VerticalRocket, 10, "VerticalRocket", false, false, false, true, true, true},
    {CellType::TNT, 11, "TNT", false, false, false, true, true, true},
    {CellType::LightBall, 12, "LightBall", false, false, false, true, true, true},
    {CellType::Lightning, 13, "Lightning", false, false, false, true, true, true},
    {CellType::Ice2, 14, "Ice2", false, false, true, false, false, false},
    {CellType::Ice1, 15, "Ice1", false, false, true, false, false, false},
};

TEST(CellTest, ClassificationNumbersAndNamesOfEveryType) {
    for (const auto& row : Table) {
        SCOPED_TRACE(row.name);
        // Cubes get -1 here too, although parsed cubes carry 0 to 3: the classification has to
        // follow from the type alone and not from the colour index.
        const Cell cell(row.type, -1);
        EXPECT_EQ(static_cast<int>(row.type), row.number);
        EXPECT_EQ(ToString(row.type), row.name);
        EXPECT_EQ(cell.IsEmpty(), row.empty);
        EXPECT_EQ(cell.IsCube(), row.cube);
        EXPECT_EQ(cell.IsObstacle(), row.obstacle);
        EXPECT_EQ(cell.IsPowerUp(), row.powerUp);
        EXPECT_EQ(cell.CanFall(), row.canFall);
        EXPECT_EQ(cell.CanBeSwapped(), row.canBeSwapped);
    }
}

// x is the column and y the row, the reverse of the (row, column) arguments of the grid model.
// Anything that compares or parses this text depends on the order.
TEST(CellPosTest, TextFormIsXThenY) {
    EXPECT_EQ((CellPos{3, 7}).ToString(), "(3, 7)");
    EXPECT_EQ((CellPos{-1, 0}).ToString(), "(-1, 0)");
    // Mirrored coordinates are different cells, so equality may not ignore the order.
    EXPECT_NE((CellPos{1, 2}), (CellPos{2, 1}));
}

}  // namespace
}  // namespace Match3::Grid
