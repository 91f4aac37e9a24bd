// The grid model: orientation of level codes, bounds, silent writes, size limits.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Grid/GridModel.h"
#include "Support/BoardPicture.h"

namespace Match3::Grid {
namespace {

// The stream the boards' random cells would draw from (these boards have none).
LevelStream stream(1);

// Passes sizes and codes on unchecked, so tests can ask for negative sizes or give fewer codes
// than width x height.
LevelData Level(int width, int height, std::vector<std::string> codes) {
    LevelData data;
    data.grid_width = width;
    data.grid_height = height;
    data.grid = std::move(codes);
    return data;
}

// A code's index is row x width + column, with row 0 at the bottom. At width 3 the fourth code "y"
// has index 3 and lands in row 1, column 0; "bo" has index 4 and lands in row 1, column 1.
TEST(GridModelTest, FirstCodesAreTheBottomRow) {
    GridModel model;
    model.Initialize(Level(3, 2, {"r", "g", "b", "y", "bo", "s"}), stream);
    EXPECT_EQ(model.Rows(), 2);
    EXPECT_EQ(model.Columns(), 3);
    // Both pictures are drawn top row first, the reverse of the code order. Normalizing evens out
    // indentation and the extra space used to align columns.
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(R"(
        y bo s
        r g  b)"));
    EXPECT_EQ(model.GetCell(0, 0).ColorIndex, 0);
    EXPECT_EQ(model.GetCell(1, 0).ColorIndex, 3);
    EXPECT_EQ(model.GetCell(1, 1).ColorIndex, -1);
}

TEST(GridModelTest, InitializeDropsPreviousContent) {
    GridModel model;
    model.Initialize(Level(3, 2, {"r", "g", "b", "y", "bo", "s"}), stream);
    // The same model is filled again with a smaller level, as leftovers could only show where the
    // first board was larger.
    model.Initialize(Level(1, 1, {"v"}), stream);
    EXPECT_EQ(model.Rows(), 1);
    EXPECT_EQ(model.Columns(), 1);
    EXPECT_EQ(model.GetCell(0, 0).Type, CellType::Vase1);
    // Row 1 existed in the first level, so this fails if old rows survive.
    EXPECT_FALSE(model.IsInBounds(1, 0));
}

TEST(GridModelTest, BoundsAndOutOfRangeReads) {
    auto model = Testing::MakeBoard(R"(
        r g b
        y r g)");
    EXPECT_TRUE(model.IsInBounds(0, 0));
    EXPECT_TRUE(model.IsInBounds(model.Rows() - 1, model.Columns() - 1));
    EXPECT_FALSE(model.IsInBounds(-1, 0));
    EXPECT_FALSE(model.IsInBounds(0, -1));
    // The row count itself is the first index outside, one past the last row.
    EXPECT_FALSE(model.IsInBounds(model.Rows(), 0));
    EXPECT_FALSE(model.IsInBounds(0, model.Columns()));
    // Out-of-range access throws instead of returning an empty cell, for reads and for the silent
    // write below. Callers that probe neighbours have to ask IsInBounds first.
    EXPECT_THROW(model.GetCell(model.Rows(), 0), std::out_of_range);
    EXPECT_THROW(model.GetCell(0, -1), std::out_of_range);
    EXPECT_THROW(model.SetCellSilent(-1, 0, Cell::Empty()), std::out_of_range);
}

// Publishing nothing is kept by the build: the rule core may not include the event bus.
TEST(GridModelTest, SetCellSilentStoresTheCell) {
    auto model = Testing::MakeBoard("r g");
    const Cell tnt = Cell::Make(CellType::TNT, -1);
    model.SetCellSilent(0, 1, tnt);
    model.SetCellSilent(0, 0, Cell::Empty());
    EXPECT_EQ(model.GetCell(0, 1), tnt);
    EXPECT_TRUE(model.GetCell(0, 0).IsEmpty());
    // The flat index is row x columns + column, so row 0, column 1 is element 1.
    EXPECT_EQ(model.Cells()[1], tnt) << "the flat view is row 0 first";
}

// Codes are stored as they are parsed: "r" and "g" fill row 0, then "X" at index 2 throws. The
// size is already set by then and nothing is rolled back, so after a failure the model must be
// initialized again before use.
TEST(GridModelTest, ParseFailurePropagatesAndLeavesTheModelHalfFilled) {
    GridModel model;
    try {
        model.Initialize(Level(2, 2, {"r", "g", "X", "b"}), stream);
        // Reached only if nothing was thrown; without it the test would pass when the code is
        // accepted.
        FAIL() << "expected an unknown code";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown cell code: 'X'");
    }
    EXPECT_EQ(model.Rows(), 2);
    EXPECT_EQ(model.GetCell(0, 1).Type, CellType::Green);
}

// A cell without a code is treated as having an empty one, which the parser refuses. The list is
// thus never read past its end: here index 3 is missing, below index 0.
TEST(GridModelTest, MissingCodesAreUnknownCodes) {
    GridModel model;
    EXPECT_THROW(model.Initialize(Level(2, 2, {"r", "g", "b"}), stream), std::invalid_argument);
    LevelData noGrid;
    noGrid.grid_width = 1;
    noGrid.grid_height = 1;
    try {
        model.Initialize(noGrid, stream);
        FAIL() << "expected a missing code";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown cell code: ''");
    }
}

TEST(GridModelTest, SizesOutsideTheLimitsAreRefusedBeforeAllocating) {
    struct Size {
        int width, height;
    };
    // Zero, negative and one-too-many sizes on either side. With the largest int on both sides a
    // plain int product would overflow, so each side has to be checked before multiplying. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    for (const Size size : {Size{0, 0}, Size{0, 5}, Size{5, 0}, Size{-1, 5}, Size{5, -1}, Size{-2, -2}, Size{65, 1}, Size{1, 65},
                            Size{2147483647, 2147483647}, Size{-2147483647 - 1, 1}}) {
        GridModel model;
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        EXPECT_THROW(model.Initialize(Level(size.width, size.height, {}), stream), std::invalid_argument);
        // Resize takes rows first while Level takes width first, hence the swapped arguments.
        EXPECT_THROW(model.Resize(size.height, size.width), std::invalid_argument);
        // The refusal comes before any member is written, so the model still has no rows.
        EXPECT_EQ(model.Rows(), 0);
    }
    GridModel largest;
    // The limit itself is allowed: 64 on each side, last index 63, while 65 is refused above.
    largest.Resize(GridModel::MaxSide, GridModel::MaxSide);
    EXPECT_TRUE(largest.GetCell(63, 63).IsEmpty());
    // A model that was never sized has no cells, so even (0, 0) is outside.
    GridModel none;
    EXPECT_FALSE(none.IsInBounds(0, 0));
}

}  // namespace
}  // namespace Match3::Grid
