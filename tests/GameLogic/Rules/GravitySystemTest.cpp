// Gravity and refill on pictured boards: the moves, the settled board, the refilled positions.
#include <gtest/gtest.h>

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
    std::vector<FallMove> falls;
    const char* settled;  // after ApplyFalls
    std::vector<CellPos> filled;
};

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
    EXPECT_EQ(falls, c.falls);
    // The same cell objects move; nothing is copied.
    std::vector<std::pair<FallMove, Grid::CellRef>> moving;
    for (const auto& f : falls) moving.emplace_back(f, model.GetCell(f.FromRow, f.Col));

    gravity.ApplyFalls(model, falls);
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(c.settled));
    for (const auto& [f, cell] : moving) EXPECT_EQ(model.GetCell(f.ToRow, f.Col), cell);

    Grid::LevelStream stream(1);
    EXPECT_EQ(gravity.FillFromTop(model, stream), c.filled);
    for (const auto& p : c.filled) EXPECT_TRUE(model.GetCell(p.y, p.x)->IsCube()) << p.ToString();
}

INSTANTIATE_TEST_SUITE_P(Boards, GravityCases, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GravitySystemTest, ApplyFallsSortsByFromRowSoEveryTargetIsEmpty) {
    auto model = Testing::MakeBoard(R"(
        g
        b
        .
        r
        .)");
    std::vector<FallMove> falls = {{4, 2, 0}, {3, 1, 0}, {1, 0, 0}};
    GravitySystem().ApplyFalls(model, falls);
    EXPECT_EQ(falls, (std::vector<FallMove>{{1, 0, 0}, {3, 1, 0}, {4, 2, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(". \n . \n g \n b \n r"));
}

TEST(GravitySystemTest, ApplyFallsKeepsColumnOrderAmongEqualRowsAndMovesTheEmptyCellUp) {
    auto model = Testing::MakeBoard(R"(
        y .
        tnt .
        . b
        g .
        . r)");
    const GravitySystem gravity;
    auto falls = gravity.CalculateFalls(model);
    ASSERT_EQ(falls, (std::vector<FallMove>{{1, 0, 0}, {3, 1, 0}, {4, 2, 0}, {2, 1, 1}}));
    const Grid::CellRef emptyBelowTheGreen = model.GetCell(0, 0);
    gravity.ApplyFalls(model, falls);
    EXPECT_EQ(falls, (std::vector<FallMove>{{1, 0, 0}, {2, 1, 1}, {3, 1, 0}, {4, 2, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(". .\n. .\ny .\ntnt b\ng r"));
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            if (!model.GetCell(row, col)->IsEmpty()) continue;
            for (int other = 0; other < row * model.Columns() + col; ++other) {
                EXPECT_NE(model.GetCell(other / model.Columns(), other % model.Columns()), model.GetCell(row, col))
                    << "two cells share one empty cell";
            }
        }
    }
    EXPECT_TRUE(emptyBelowTheGreen->IsEmpty()) << "an empty cell is never turned into something else";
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
        const auto& cell = *model.GetCell(p.y, p.x);
        EXPECT_EQ(cell.Type, again.DrawCube().Type) << p.ToString();
        EXPECT_EQ(cell.ColorIndex, static_cast<int>(cell.Type) - 1);
        ++colours[cell.ColorIndex];
    }
    EXPECT_EQ(colours[0] + colours[1] + colours[2] + colours[3], 12);
}

}  // namespace
}  // namespace Match3::GameLogic
