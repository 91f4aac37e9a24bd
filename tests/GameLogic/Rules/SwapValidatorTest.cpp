// Swap rules: adjacency and the would-match test on the virtually exchanged board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/Rules/SwapValidator.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;

// Checks the swap rules on small drawn boards: a plain test covers adjacency, and a table of named
// boards drives one parameterized test of the match question. Each table entry is turned into a
// model, its two positions go to the validator, and the answer is compared with the expected one.
// The board is drawn before and after the question, so a validator that really moved the cells
// would fail. Positions are x then y, and the last line of a picture is row 0.
TEST(SwapValidatorTest, AdjacentMeansOneOrthogonalStep) {
    const SwapValidator validator;
    EXPECT_TRUE(validator.IsAdjacent({2, 3}, {3, 3}));
    EXPECT_TRUE(validator.IsAdjacent({2, 3}, {2, 4}));
    EXPECT_TRUE(validator.IsAdjacent({2, 3}, {1, 3}));
    EXPECT_TRUE(validator.IsAdjacent({2, 3}, {2, 2}));
    EXPECT_FALSE(validator.IsAdjacent({2, 3}, {3, 4}));
    EXPECT_FALSE(validator.IsAdjacent({2, 3}, {2, 3}));
    EXPECT_FALSE(validator.IsAdjacent({2, 3}, {4, 3}));
    EXPECT_FALSE(validator.IsAdjacent({2, 3}, {2, 1}));
}

struct SwapCase {
    const char* name;
    const char* picture;
    CellPos a;
    CellPos b;
    bool expected;
};

// In the first board row 0 reads r r g r, and exchanging x 2 with x 3 gives r r r g, a run of
// three. A 2x2 square counts as well: in the third board row 0 becomes g b b r under y b b g.
const std::vector<SwapCase> Cases = {
    {"RowCompletesRunOfThree", R"(
        g b y b
        r r g r)", {2, 0}, {3, 0}, true},
    {"ArgumentOrderDoesNotMatter", R"(
        g b y b
        r r g r)", {3, 0}, {2, 0}, true},
    {"CompletesSquareWithoutLine", R"(
        y b b g
        g b r b)", {2, 0}, {3, 0}, true},
    {"CompletesSquareFromBelow", R"(
        y b b
        g b r
        r y b)", {2, 0}, {2, 1}, true},
    {"SameColourExchangeFormsNothing", R"(
        g b y
        r r g)", {0, 0}, {1, 0}, false},
    {"RedNextToVaseLandsInRun", R"(
        g b y g
        r r v r)", {2, 0}, {3, 0}, true},
    {"VerticalSwapMatchesThroughRow", R"(
        b r y
        r g r)", {1, 0}, {1, 1}, true},
    {"PowerUpIntoRunIsNoMatch", R"(
        g b y g
        r r g tnt)", {2, 0}, {3, 0}, false},
    {"TwoPowerUpsAreNoMatch", R"(
        g b y
        r lb tnt)", {1, 0}, {2, 0}, false},
    {"MatchThroughTheSecondCellOnly", R"(
        r b y
        g r r)", {0, 1}, {0, 0}, true},
    {"NearMissStaysFalse", R"(
        y g y
        g b b
        y g y)", {0, 1}, {0, 2}, false},
    {"ColumnRunThroughTheMovedCell", R"(
        b g
        b r
        r b)", {0, 0}, {1, 0}, true},
    {"RunCountedBothWaysFromTheCell", R"(
        y r y g
        r g r r)", {1, 0}, {1, 1}, true},
    {"SquareOnTheBoardEdge", R"(
        r r
        r g
        b r)", {1, 1}, {1, 0}, true},
};

class SwapValidatorCases : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwapValidatorCases, WouldProduceMatch) {
    const SwapCase& c = GetParam();
    const auto model = Testing::MakeBoard(c.picture);
    const std::string before = Testing::DrawBoard(model);
    EXPECT_EQ(SwapValidator().WouldProduceMatch(model, c.a, c.b), c.expected);
    EXPECT_EQ(Testing::DrawBoard(model), before) << "the model must not change";
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Boards, SwapValidatorCases, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Match3::GameLogic
