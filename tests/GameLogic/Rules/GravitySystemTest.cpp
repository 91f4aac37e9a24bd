// Gravity and refill on pictured boards: the moves, the settled board, the refilled positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GameLogic/Rules/GravitySystem.h"
#include "Grid/CellTypeParser.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;

// Counts draws; the refill must not make any.

struct GravityCase {
    const char* name;
    const char* before;
    // Each move is {FromRow, ToRow, Col}, listed column by column from the left and, within a
    // column, from the lowest falling cell upward.
    std::vector<FallMove> falls;
    const char* settled;  // after ApplyFalls
    // Positions are {column, row}, the reverse of the row-first GetCell. The order is part of the
    // expectation: columns from the left, each from its top cell down.
    std::vector<CellPos> filled;
};

// Reading GapsClose from the bottom, the column is empty, r, empty, b. The r falls from row 1 to 0
// and the b from 3 to 1, which leaves rows 3 and 2 to fill in that order. A box, stone or ice
// holds its place and stops both the falls and the refill, so an empty cell beneath one stays
// empty: in IceSplitsTheColumn only row 4 is filled while row 1 remains a gap.
const std::vector<GravityCase> Cases = {
    {"GapsClose", R"(
        b
        .
        r
        .)", {{1, 0, 0}, {3, 1, 0}}, R"(
        .
        .
        b
        r)", {{0, 3}, {0, 2}}},
    {"BoxIsAFloorAndShieldsTheCellBelow", R"(
        .
        r
        bo
        .)", {}, R"(
        .
        r
        bo
        .)", {{0, 3}}},
    {"VaseFallsStoneDoesNot", R"(
        v s
        . .)", {{1, 0, 0}}, R"(
        . s
        v .)", {{0, 1}}},
    {"IceSplitsTheColumn", R"(
        g
        .
        ice
        .
        r)", {{4, 3, 0}}, R"(
        .
        g
        ice
        .
        r)", {{0, 4}}},
    {"PowerUpsFallAndCellsStayInOrder", R"(
        y .
        tnt .
        . b
        g .
        . r)", {{1, 0, 0}, {3, 1, 0}, {4, 2, 0}, {2, 1, 1}}, R"(
        . .
        . .
        y .
        tnt b
        g r)", {{0, 4}, {0, 3}, {1, 4}, {1, 3}, {1, 2}}},
    {"FullBoardDoesNothing", R"(
        r g
        bo b)", {}, R"(
        r g
        bo b)", {}},
};

class GravityCases : public ::testing::TestWithParam<GravityCase> {};

TEST_P(GravityCases, FallsSettleAndFillFromTheTop) {
    const GravityCase& c = GetParam();
    auto model = Testing::MakeBoard(c.before);
    const GravitySystem gravity;

    auto falls = gravity.CalculateFalls(model);
    // Compared before ApplyFalls, which reorders this list in place.
    EXPECT_EQ(falls, c.falls);
    // Each falling cell arrives with its contents.
    std::vector<std::pair<FallMove, Grid::Cell>> moving;
    // The contents are copied out now because the source cells no longer hold them once the falls
    // are applied.
    for (const auto& f : falls) moving.emplace_back(f, model.GetCell(f.FromRow, f.Col));

    gravity.ApplyFalls(model, falls);
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(c.settled));
    for (const auto& [f, cell] : moving) EXPECT_EQ(model.GetCell(f.ToRow, f.Col), cell);

    Grid::LevelStream stream(1);
    EXPECT_EQ(gravity.FillFromTop(model, stream), c.filled);
    // Only the positions and the fact that cubes arrive are checked here; which colours come
    // depends on the stream.
    for (const auto& p : c.filled) EXPECT_TRUE(model.GetCell(p.y, p.x).IsCube()) << p.ToString();
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores, with no spaces.
INSTANTIATE_TEST_SUITE_P(Boards, GravityCases, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GravitySystemTest, ApplyFallsSortsByFromRowSoEveryTargetIsEmpty) {
    auto model = Testing::MakeBoard(R"(
        g
        b
        .
        r
        .)");
    // Applied in the order given, the fall from row 3 to row 1 would land on the r still waiting
    // there. Sorted by FromRow, r leaves row 1 first, then b takes row 1, and g takes row 2.
    std::vector<FallMove> falls = {{4, 2, 0}, {3, 1, 0}, {1, 0, 0}};
    GravitySystem().ApplyFalls(model, falls);
    EXPECT_EQ(falls, (std::vector<FallMove>{{1, 0, 0}, {3, 1, 0}, {4, 2, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(". \n . \n g \n b \n r"));
}

TEST(GravitySystemTest, ApplyFallsKeepsColumnOrderAmongEqualRows) {
    auto model = Testing::MakeBoard(R"(
        y .
        tnt .
        . b
        g .
        . r)");
    const GravitySystem gravity;
    auto falls = gravity.CalculateFalls(model);
    // CalculateFalls finishes column 0 before column 1, so {2, 1, 1} comes last here. After
    // ApplyFalls it stands second, between the falls from rows 1 and 3 of the other column.
    ASSERT_EQ(falls, (std::vector<FallMove>{{1, 0, 0}, {3, 1, 0}, {4, 2, 0}, {2, 1, 1}}));
    gravity.ApplyFalls(model, falls);
    EXPECT_EQ(falls, (std::vector<FallMove>{{1, 0, 0}, {2, 1, 1}, {3, 1, 0}, {4, 2, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(". .\n. .\ny .\ntnt b\ng r"));
}

TEST(GravitySystemTest, RefillDrawsTheAttemptsCubesInColumnOrder) {
    auto model = Testing::MakeBoard(R"(
        . . .
        . . .
        . . .
        . . .)");
    Grid::LevelStream stream(1234);
    const auto filled = GravitySystem().FillFromTop(model, stream);
    ASSERT_EQ(filled.size(), 12u);

    // The same seed's cube lane, drawn in the order the cells were filled.
    Grid::LevelStream again(1234);
    int colours[4] = {0, 0, 0, 0};
    for (const auto& p : filled) {
        const auto& cell = model.GetCell(p.y, p.x);
        // One draw is made per filled cell, in filled order. A refill that drew once too often, or
        // walked the columns differently, would put the two streams out of step.
        EXPECT_EQ(cell.Type, again.DrawCube().Type) << p.ToString();
        // The colour index is the type value less one, so the four cube types map to 0 through 3.
        EXPECT_EQ(cell.ColorIndex, static_cast<int>(cell.Type) - 1);
        ++colours[cell.ColorIndex];
    }
    EXPECT_EQ(colours[0] + colours[1] + colours[2] + colours[3], 12);
}


// Settle against CalculateFalls and ApplyFalls on random boards of every kind of cell with many gaps,
// over every column and over a few: the same moves in the same order, the same board; and the refill
// of a few columns against the whole board's.
TEST(GravitySystemTest, SettleAndRefillOfSomeColumnsMatchTheWholeBoards) {
    std::uint32_t state = 424242u;
    const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 16; };
    const GravitySystem gravity;
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 1 to 9 in both directions, so single rows and single columns are covered
        // too.
        const int rows = 1 + static_cast<int>(next() % 9);
        const int columns = 1 + static_cast<int>(next() % 9);
        Grid::GridModel plain;
        plain.Resize(rows, columns);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                // Half the cells empty, the rest any content.
                const auto type = next() % 2 == 0 ? Grid::CellType::Empty
                                                  : static_cast<Grid::CellType>(next() % Grid::CellTypeCount);
                // A cube needs its matching colour index, while other contents carry -1.
                plain.SetCellSilent(row, col, Grid::Cell(type, Grid::Cell::IsCubeType(type) ? static_cast<int>(type) - 1 : -1));
            }
        }
        // Bit col of the mask stands for column col. Even rounds look at all columns; odd rounds
        // take 16 random bits, enough for the 9 columns at most, and may leave out some or all of
        // them.
        const std::uint64_t columnsLooked = round % 2 == 0 ? ~std::uint64_t{0} : std::uint64_t{next()};
        Grid::GridModel settled = plain;
        std::vector<FallMove> expected;
        gravity.CalculateFalls(plain, expected, columnsLooked);
        gravity.ApplyFalls(plain, expected);
        // A stale entry goes in on purpose: Settle must replace the list, not append to it.
        std::vector<FallMove> falls = {{9, 9, 9}};  // replaced
        gravity.Settle(settled, falls, columnsLooked);
        // ApplyFalls has sorted expected by now, so Settle has to report its moves in that sorted
        // order, not column by column.
        ASSERT_EQ(falls, expected) << "round " << round << "\n" << Testing::DrawBoard(settled);
        ASSERT_TRUE(std::ranges::equal(settled.Cells(), plain.Cells()))
            << "round " << round << "\n" << Testing::DrawBoard(settled) << "\n" << Testing::DrawBoard(plain);

        // Settled and refilled whole, then emptied only in the columns looked at: the falls and the
        // refill of those columns alone are the whole board's.
        Grid::LevelStream plainStream(static_cast<std::uint64_t>(round));
        gravity.CalculateFalls(plain, expected);
        gravity.ApplyFalls(plain, expected);
        gravity.FillFromTop(plain, plainStream);
        // Copied after the first refill, so both streams stand at the same point and the next
        // refills draw the same cubes.
        Grid::LevelStream settledStream = plainStream;
        settled = plain;
        for (int col = 0; col < columns; ++col) {
            // The shift binds tighter than &, so this tests bit col of the mask. Columns left out
            // stay settled and filled, and so add no falls and no refills to the whole-board
            // result.
            if ((columnsLooked >> col & 1u) == 0) continue;
            for (int row = 0; row < rows; ++row) {
                // One draw decides for both models, so they lose the same cells, about a third of
                // them.
                if (next() % 3 == 0) {
                    plain.SetCellSilent(row, col, Grid::Cell());
                    settled.SetCellSilent(row, col, Grid::Cell());
                }
            }
        }
        gravity.CalculateFalls(plain, expected);
        gravity.ApplyFalls(plain, expected);
        const auto expectedFilled = gravity.FillFromTop(plain, plainStream);
        gravity.Settle(settled, falls, columnsLooked);
        std::vector<CellPos> filled;
        gravity.FillFromTop(settled, settledStream, filled, columnsLooked);
        ASSERT_EQ(falls, expected) << "round " << round;
        // Equal positions in equal order also mean that both refills took their cubes from the
        // stream in the same sequence.
        ASSERT_EQ(filled, expectedFilled) << "round " << round;
        ASSERT_TRUE(std::ranges::equal(settled.Cells(), plain.Cells())) << "round " << round;
    }
}

}  // namespace
}  // namespace Match3::GameLogic
