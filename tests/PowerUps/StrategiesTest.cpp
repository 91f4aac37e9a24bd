// Blast patterns: which cells each strategy affects, drawn as masks (x = affected, top row first).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PowerUps/Strategies/CrossStrategy.h"
#include "PowerUps/Strategies/HorizontalRocketStrategy.h"
#include "PowerUps/Strategies/LightBallRocketStrategy.h"
#include "PowerUps/Strategies/LightBallStrategy.h"
#include "PowerUps/Strategies/LightBallTNTStrategy.h"
#include "PowerUps/Strategies/LightningStrategy.h"
#include "PowerUps/Strategies/TNTStrategy.h"
#include "PowerUps/Strategies/VerticalRocketStrategy.h"
#include "Support/BoardPicture.h"

namespace Match3::PowerUps::Strategies {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Testing::MakeBoard;
using Testing::NormalizePicture;

// The affected cells as a picture; fails the test on a duplicate or an off-board position.
std::string Mask(const std::vector<CellPos>& cells, const Grid::GridModel& model) {
    // The set drops repeats, so a smaller size than the list's means some position came twice.
    std::set<CellPos> unique(cells.begin(), cells.end());
    EXPECT_EQ(unique.size(), cells.size()) << "a position is listed twice";
    std::string picture;
    // Row 0 is the bottom of the board, so the rows are drawn from the highest down to match the
    // pictures.
    for (int row = model.Rows() - 1; row >= 0; --row) {
        for (int col = 0; col < model.Columns(); ++col) picture += unique.count({col, row}) != 0 ? "x " : ". ";
        picture += "\n";
    }
    // The drawing loop visits board cells only and would silently skip a position outside, so the
    // bounds are checked on the list itself.
    for (const CellPos p : cells) EXPECT_TRUE(model.IsInBounds(p.y, p.x)) << p.ToString();
    return NormalizePicture(picture);
}

constexpr const char* Filled5x4 = R"(
    r r r r r
    r r r r r
    r r r r r
    r r r r r)";

// Blues 4, reds 2, greens 2 (red wins the tie as the lower index), yellow 1.
constexpr const char* Colours = R"(
    y  b  bo g
    b  .  r  g
    r  b  v  b)";

// Holds a factory, not a strategy, because a vector filled from a braced list copies its elements
// and a unique_ptr can't be copied.
struct PatternCase {
    const char* name;
    std::function<std::unique_ptr<IActivationStrategy>()> make;
    const char* board;
    CellPos origin;
    const char* expected;
};

TEST(StrategiesTest, Patterns) {
    // Origins are {column, row} from the bottom left, and shapes are clipped at the edges. The
    // width 3 cross at {2, 0} covers columns 1 to 3 and rows -1 to 1, of which rows 0 and 1 are on
    // the board: 10 cells, plus 6 in the columns above. The yellows at {1, 1} and {2, 1} each get
    // a square of radius 2, which together fill columns 0 to 4 and rows 0 to 3, or 20 cells. The
    // farther stone at {4, 3} is 7 steps from the lightning and beats the one at {1, 1}, which is
    // 2 away.
    const std::vector<PatternCase> cases = {
        {"horizontal rocket: its row", [] { return std::make_unique<HorizontalRocketStrategy>(); }, Filled5x4, {1, 2}, R"(
            . . . . .
            x x x x x
            . . . . .
            . . . . .)"},
        {"vertical rocket: its column", [] { return std::make_unique<VerticalRocketStrategy>(); }, Filled5x4, {1, 2}, R"(
            . x . . .
            . x . . .
            . x . . .
            . x . . .)"},
        {"TNT at a corner is cut by the edges", [] { return std::make_unique<TNTStrategy>(2); }, Filled5x4, {0, 0}, R"(
            . . . . .
            x x x . .
            x x x . .
            x x x . .)"},
        {"TNT radius 1 in the middle", [] { return std::make_unique<TNTStrategy>(1); }, Filled5x4, {2, 1}, R"(
            . . . . .
            . x x x .
            . x x x .
            . x x x .)"},
        {"cross of width 3 on the bottom row", [] { return std::make_unique<CrossStrategy>(3); }, Filled5x4, {2, 0}, R"(
            . x x x .
            . x x x .
            x x x x x
            x x x x x)"},
        {"cross of width 1 at the top corner", [] { return std::make_unique<CrossStrategy>(1); }, Filled5x4, {4, 3}, R"(
            x x x x x
            . . . . x
            . . . . x
            . . . . x)"},
        {"light ball -1: every non-empty cell", [] { return std::make_unique<LightBallStrategy>(-1, false); }, Colours,
         {0, 0}, R"(
            x x x x
            x . x x
            x x x x)"},
        {"light ball blue", [] { return std::make_unique<LightBallStrategy>(2, false); }, Colours, {0, 0}, R"(
            . x . .
            x . . .
            . x . x)"},
        {"light ball blue with the reward: also the reds", [] { return std::make_unique<LightBallStrategy>(2, true); },
         Colours, {0, 0}, R"(
            . x . .
            x . x .
            x x . x)"},
        {"light ball red with the reward: also the blues", [] { return std::make_unique<LightBallStrategy>(0, true); },
         Colours, {0, 0}, R"(
            . x . .
            x . x .
            x x . x)"},
        {"light ball + rocket: rows of every red", [] { return std::make_unique<LightBallRocketStrategy>(0); }, Colours,
         {0, 0}, R"(
            . . . .
            x x x x
            x x x x)"},
        {"light ball + TNT: squares around the yellows, overlaps once",
         [] { return std::make_unique<LightBallTNTStrategy>(3); }, R"(
            r r r r r r r
            r r r r r r r
            r r r r r r r
            r r r r r r r
            r y y r r r r
            r r r r r r r)",
         {0, 0}, R"(
            . . . . . . .
            . . . . . . .
            x x x x x . .
            x x x x x . .
            x x x x x . .
            x x x x x . .)"},
        {"lightning alone on an empty board: itself and its neighbours",
         [] { return std::make_unique<LightningStrategy>(1, CellType::Empty); }, R"(
            . .   . .
            . zap . .
            . .   . .)",
         {1, 1}, R"(
            . x . .
            x x x .
            . x . .)"},
        {"lightning strikes the farther stone", [] { return std::make_unique<LightningStrategy>(1, CellType::Empty); },
         R"(
            r   r r r s
            r   r r r r
            r   s r r r
            zap r r r r)",
         {0, 0}, R"(
            . . . . x
            . . . . .
            x . . . .
            x x . . .)"},
        {"lightning + TNT: target and its 5x5 square", [] { return std::make_unique<LightningStrategy>(1, CellType::TNT); },
         R"(
            .   .  .  .  .  .
            .   .  .  .  .  .
            .   .  .  .  .  .
            .   .  .  .  bo .
            .   .  .  .  .  .
            zap .  .  .  .  .)",
         {0, 0}, R"(
            . . . . . .
            . . x x x x
            . . x x x x
            . . x x x x
            x . x x x x
            x x x x x x)"},
        {"lightning + rocket: target's row and column",
         [] { return std::make_unique<LightningStrategy>(1, CellType::VerticalRocket); }, R"(
            .   .  .  .
            .   .  bo .
            .   .  .  .
            zap .  .  .)",
         {0, 0}, R"(
            . . x .
            x x x x
            x . x .
            x x x .)"},
        {"lightning + lightning: three targets",
         [] { return std::make_unique<LightningStrategy>(3, CellType::Lightning); }, R"(
            v   .  .  s
            .   .  .  .
            .   .  r  .
            zap .  .  bo)",
         {0, 0}, R"(
            x . . x
            . . . .
            x . . .
            x x . x)"},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure in this pass, including those raised inside Mask,
        // which doesn't know the case.
        SCOPED_TRACE(c.name);
        // A new board for each case, so no case depends on the one before.
        const auto model = MakeBoard(c.board);
        // Drawn before the strategy runs, to compare with the board afterwards.
        const auto before = Testing::DrawBoard(model);
        const auto strategy = c.make();
        EXPECT_EQ(Mask(strategy->GetAffectedCells(c.origin, model), model), NormalizePicture(c.expected));
        EXPECT_EQ(Testing::DrawBoard(model), before) << "a pattern never changes the board";
    }
}

TEST(StrategiesTest, OrderOfPositions) {
    const auto model = MakeBoard(Filled5x4);
    // Rows first, then columns, each crossing once.
    const auto cross = CrossStrategy(1).GetAffectedCells({1, 2}, model);
    // Stops the test on a wrong size, since the lines below index up to 7. The row gives 5
    // positions and the column 4, less the shared crossing: 8.
    ASSERT_EQ(cross.size(), 8u);
    EXPECT_EQ(cross[0], (CellPos{0, 2}));
    EXPECT_EQ(cross[4], (CellPos{4, 2}));
    // The column starts at index 5 from the bottom, with rows 0, 1 and 3; row 2 is the crossing
    // and was already listed with the row.
    EXPECT_EQ(cross[5], (CellPos{1, 0}));
    EXPECT_EQ(cross[7], (CellPos{1, 3}));

    // Lightning: origin, right, left, up, down, then its targets.
    const auto lightning = MakeBoard(R"(
        . .   . .
        . zap . s
        . .   . .)");
    // The four neighbours are listed although they are empty, while the single target, the stone
    // at {3, 1}, comes last.
    EXPECT_EQ(LightningStrategy(1, CellType::Empty).GetAffectedCells({1, 1}, lightning),
              (std::vector<CellPos>{{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 0}, {3, 1}}));
}

TEST(StrategiesTest, TargetsRankStonesBoxesVasesThenDistance) {
    // The kind outweighs any distance on this board, and within a kind the farther cell comes
    // first. Distance is columns plus rows from the origin: the stone at {3, 1} is 3 + 1 = 4 away,
    // the box at {2, 2} also 4 and the box at {3, 0} only 3. Ice at 4, red at 3 and green at 1
    // share the last rank, so the ice leads them.
    const auto model = MakeBoard(R"(
        r   ice .  v2
        v   .   bo .
        .   .   .  s
        zap g   .  bo)");
    // The lightning's own cell; it does not appear among the targets.
    const CellPos origin{0, 0};
    // Stone 4004, boxes 3004 and 3003, vases 2006 and 2002, then ice and cubes by distance alone.
    EXPECT_EQ(LightningStrategy::Targets(model, origin, 99),
              (std::vector<CellPos>{{3, 1}, {2, 2}, {3, 0}, {3, 3}, {0, 2}, {1, 3}, {0, 3}, {1, 0}}));
    // The limit cuts the list after ranking, so these are the best two and not the first two
    // found. The limit of 99 above simply returns the eight there are.
    EXPECT_EQ(LightningStrategy::Targets(model, origin, 2), (std::vector<CellPos>{{3, 1}, {2, 2}}));
    EXPECT_TRUE(LightningStrategy::Targets(model, origin, 0).empty());

    const auto alone = MakeBoard("zap .\n. .");
    // Empty cells and the lightning itself are no targets, so asking for three gives none and the
    // list isn't padded. The origin is {0, 1} because the lightning is drawn on the upper of two
    // rows.
    EXPECT_TRUE(LightningStrategy::Targets(alone, {0, 1}, 3).empty());
}

}  // namespace
}  // namespace Match3::PowerUps::Strategies
