// The swipe decision shared by the turn engine and the bot, the colour grid's agreement with the swap
// rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/SwapValidator.h"
#include "GameLogic/Rules/TurnRules.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

struct SwipeCase {
    const char* name;
    CellPos from;
    CellPos to;
    SwipeKind kind;
};

// Row 0 is the bottom line of the picture. Swapping 1,1 with 1,2 puts a red between the two reds
// of the top row and a green between the two greens below. `Ignored` and `Refused` are kept apart:
// two vases are ignored, while a box swiped against a cube is refused.
TEST(TurnRulesTest, EverySwipeIsIgnoredRefusedMatchingOrAPowerUp) {
    const auto model = MakeBoard(R"(
        r  g  r  v  v
        g  r  g  lb ice
        bo r  hro b  y)");
    const std::vector<SwipeCase> cases = {
        {"off the board", {4, 0}, {5, 0}, SwipeKind::Ignored},
        {"not neighbours", {0, 0}, {1, 1}, SwipeKind::Ignored},
        {"onto itself", {1, 0}, {1, 0}, SwipeKind::Ignored},
        {"a box never moves", {0, 0}, {1, 0}, SwipeKind::Refused},
        {"a light ball refuses ice", {3, 1}, {4, 1}, SwipeKind::Refused},
        {"a light ball refuses a vase", {3, 1}, {3, 2}, SwipeKind::Refused},
        {"a light ball with a cube", {3, 1}, {2, 1}, SwipeKind::PowerUp},
        {"a rocket with a cube", {1, 0}, {2, 0}, SwipeKind::PowerUp},
        {"two vases", {3, 2}, {4, 2}, SwipeKind::Ignored},
        {"cubes that make three", {1, 1}, {1, 2}, SwipeKind::Matching},
        {"cubes that make nothing", {3, 0}, {4, 0}, SwipeKind::Refused},
    };
    // One reading serves all the cases because classifying changes nothing on the board; both
    // overloads must give the same answer.
    ColourGrid colours;
    colours.Read(model);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TurnRules::ClassifySwipe(model, c.from, c.to), c.kind);
        EXPECT_EQ(TurnRules::ClassifySwipe(model, colours, c.from, c.to), c.kind);
    }
}

TEST(TurnRulesTest, TheColourGridJudgesEverySwapAsTheSwapRulesDo) {
    // Each colour is listed twice, so about 8 cells in 11 are cubes and the rest are pieces that
    // break up runs.
    const char* codes[] = {"r", "g", "b", "y", "r", "g", "b", "y", "bo", "hro", "v"};
    std::uint64_t state = 12345;
    int matches = 0;
    for (int board = 0; board < 20; ++board) {
        std::string picture;
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 6; ++col) {
                // Unsigned arithmetic wraps, so the fixed seed draws the same boards on every run.
                // The index comes from the high bits, since the low bits of such a generator
                // repeat after short periods.
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                picture += std::string(codes[(state >> 33) % 11]) + " ";
            }
            picture += "\n";
        }
        const auto model = MakeBoard(picture);
        ColourGrid colours;
        colours.Read(model);
        for (int row = 0; row < model.Rows(); ++row) {
            for (int col = 0; col < model.Columns(); ++col) {
                // Looking only right and up visits each neighbouring pair once: 35 sideways and 36
                // upright pairs on a board of 6 columns and 7 rows.
                for (const CellPos next : {CellPos{col + 1, row}, CellPos{col, row + 1}}) {
                    // From the last column or the top row one of the two neighbours is off the
                    // board. The check takes the row first, hence `y` before `x`.
                    if (!model.IsInBounds(next.y, next.x)) continue;
                    const bool expected = SwapValidator().WouldProduceMatch(model, {col, row}, next);
                    ASSERT_EQ(colours.SwapMatches({col, row}, next), expected) << picture << col << "," << row;
                    matches += expected;
                }
            }
        }
        EXPECT_EQ(DrawBoard(model), NormalizePicture(picture)) << "the grid never touches the board";
    }
    // Without this, boards with no matching swap would let two judges that always say no agree and
    // pass.
    EXPECT_GT(matches, 20) << "the boards hold matches to compare";
}

}  // namespace
}  // namespace Match3::GameLogic
