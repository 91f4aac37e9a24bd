// Blast patterns: which cells each strategy affects, drawn as masks (x = affected, top row first).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "GameLogic/Rules/OrderedCellSet.h"
#include "PowerUps/ComboResolver.h"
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
    // A set drops repeats, so a list of 9 positions with one repeated gives 8 here and the sizes
    // differ. The picture alone could not show this, as a cell drawn twice is still one x.
    std::set<CellPos> unique(cells.begin(), cells.end());
    EXPECT_EQ(unique.size(), cells.size()) << "a position is listed twice";
    std::string picture;
    // Row 0 is the bottom row, so the rows are walked downwards to put the top one first, as in
    // the expected pictures.
    for (int row = model.Rows() - 1; row >= 0; --row) {
        for (int col = 0; col < model.Columns(); ++col) picture += unique.count({col, row}) != 0 ? "x " : ". ";
        picture += "\n";
    }
    // The loops above visit board cells only, so a position outside the board would leave no trace
    // in the picture and has to be checked by itself. IsInBounds takes the row (y) before the
    // column (x).
    for (const CellPos p : cells) EXPECT_TRUE(model.IsInBounds(p.y, p.x)) << p.ToString();
    return NormalizePicture(picture);
}

// Five columns by four rows of one colour, for the patterns whose shape depends on the origin and
// the edges alone.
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

// The strategy is held as a factory because the table is built from an initializer list, which
// copies its elements, and a unique_ptr cannot be copied. The origin is {column, row} counted from
// the bottom left, while both pictures are written top row first.
struct PatternCase {
    const char* name;
    std::function<std::unique_ptr<IActivationStrategy>()> make;
    const char* board;
    CellPos origin;
    const char* expected;
};

TEST(StrategiesTest, Patterns) {
    // Worked examples: TNT of radius 2 at {0, 0} spans columns and rows -2..2, and the edges leave
    // 0..2, nine cells. In the light ball + TNT case the yellows at {1, 1} and {2, 1} give columns
    // 0..3 and 0..4 of rows 0..3, so 16 + 20 cells with 16 shared make 20. In the farther stone
    // case the stones are 2 and 7 steps from the origin, and the one at {4, 3} is struck. With
    // three targets the stone, the box and the vase are taken and the red cube is left.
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
        // Names the case in each failure below, including those raised inside Mask, which knows
        // only the cells and the model.
        SCOPED_TRACE(c.name);
        const auto model = MakeBoard(c.board);
        const auto before = Testing::DrawBoard(model);
        const auto strategy = c.make();
        // Mask compares cells without regard to their order; the order is pinned down separately
        // in OrderOfPositions.
        EXPECT_EQ(Mask(strategy->GetAffectedCells(c.origin, model), model), NormalizePicture(c.expected));
        EXPECT_EQ(Testing::DrawBoard(model), before) << "a pattern never changes the board";
    }
}

// A board of random cells of the kinds given, each cube of its own colour.
Grid::GridModel RandomBoard(std::mt19937& random, int rows, int cols, std::span<const CellType> kinds) {
    Grid::GridModel model;
    model.Resize(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The raw generator output is reduced by modulo instead of going through a standard
            // distribution, whose results differ between libraries; mt19937 itself is fixed by the
            // standard, so a seed gives the same boards everywhere. A kind listed once in kinds is
            // about as likely as each other one.
            const CellType type = kinds[random() % kinds.size()];
            // Relies on the cube types being numbered from 1 in the order of their colour indices,
            // so that Red becomes 0 and Blue 2, the indices the light ball cases above use. Other
            // kinds carry -1, no colour.
            const int colour = Grid::Cell::IsCubeType(type) ? static_cast<int>(type) - 1 : -1;
            model.SetCellSilent(r, c, Grid::Cell::Make(type, colour));
        }
    }
    return model;
}

// Adding a pattern straight into a blast area (the chain's way, no list of its own) against adding
// the pattern's list: the same area in the same order, on random boards from one cell to 9x9, with
// part of the area taken already and origins on every cell.
TEST(StrategiesTest, APatternAddedToAnAreaIsItsListAddedInOrder) {
    std::mt19937 random(31);
    const CellType kinds[] = {CellType::Red,   CellType::Green, CellType::Blue,  CellType::Yellow,
                              CellType::Box,   CellType::Stone, CellType::Vase1, CellType::Empty,
                              CellType::TNT,   CellType::Lightning, CellType::HorizontalRocket};
    // Counts the comparisons so that the test cannot pass after doing hardly any; see the check at
    // the end.
    int compared = 0;
    for (int round = 0; round < 60; ++round) {
        // One to nine, so single cells, single rows and single columns come up too, where nearly
        // all of a pattern falls off the board.
        const int rows = 1 + static_cast<int>(random() % 9);
        const int cols = 1 + static_cast<int>(random() % 9);
        const Grid::GridModel model = RandomBoard(random, rows, cols, kinds);
        // Shared pointers, as an initializer list copies its elements. The twelve strategies serve
        // each origin of the board, so they must give the same answer however often they are
        // asked.
        const std::vector<std::shared_ptr<IActivationStrategy>> strategies = {
            std::make_shared<TNTStrategy>(2),         std::make_shared<TNTStrategy>(4),
            std::make_shared<CrossStrategy>(1),       std::make_shared<CrossStrategy>(3),
            std::make_shared<HorizontalRocketStrategy>(), std::make_shared<VerticalRocketStrategy>(),
            std::make_shared<LightningStrategy>(1, CellType::Empty),
            std::make_shared<LightningStrategy>(3, CellType::TNT),
            std::make_shared<LightningStrategy>(5, CellType::HorizontalRocket),
            std::make_shared<LightBallRocketStrategy>(1),  std::make_shared<LightBallTNTStrategy>(2),
            std::make_shared<LightBallStrategy>(1, false)};
        for (const auto& strategy : strategies) {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    GameLogic::OrderedCellSet listed(rows, cols);
                    // Up to three cells are taken before the pattern arrives; repeats are
                    // possible, and on a 1x1 board all three draws are the same cell. Braces
                    // evaluate left to right, so the column is drawn before the row with any
                    // compiler.
                    for (int k = 0; k < 3; ++k) {
                        listed.Add({static_cast<int>(random() % static_cast<unsigned>(cols)),
                                    static_cast<int>(random() % static_cast<unsigned>(rows))});
                    }
                    // Copied after the random cells are in and before the pattern is added, so
                    // both areas start with the same cells in the same order.
                    GameLogic::OrderedCellSet direct = listed;
                    listed.AddAll(strategy->GetAffectedCells({c, r}, model));
                    strategy->AddAffectedCells({c, r}, model, direct);
                    // Compared as vectors, because equal membership is not enough: a cell that was
                    // already taken must keep its earlier place, and new ones must follow in the
                    // order of the list.
                    ASSERT_EQ(std::vector<CellPos>(direct.begin(), direct.end()),
                              std::vector<CellPos>(listed.begin(), listed.end()))
                        << rows << "x" << cols << " board, origin " << c << "," << r;
                    ++compared;
                }
            }
        }
    }
    // Boards average 5x5, so 60 rounds of 25 origins and 12 strategies come to about 18000
    // comparisons; boards of one cell alone would give just 720.
    EXPECT_GT(compared, 5000);
}

TEST(StrategiesTest, OrderOfPositions) {
    const auto model = MakeBoard(Filled5x4);
    // Rows first, then columns, each crossing once.
    const auto cross = CrossStrategy(1).GetAffectedCells({1, 2}, model);
    // Five cells of the row and four of the column, less the shared {1, 2}, make eight. ASSERT,
    // because the lines below index up to 7.
    ASSERT_EQ(cross.size(), 8u);
    EXPECT_EQ(cross[0], (CellPos{0, 2}));
    EXPECT_EQ(cross[4], (CellPos{4, 2}));
    // The column runs from the bottom up and skips row 2, already listed with the row: {1, 0}, {1,
    // 1}, {1, 3}.
    EXPECT_EQ(cross[5], (CellPos{1, 0}));
    EXPECT_EQ(cross[7], (CellPos{1, 3}));

    // Lightning: origin, right, left, up, down, then its targets.
    const auto lightning = MakeBoard(R"(
        . .   . .
        . zap . s
        . .   . .)");
    // The stone at {3, 1} is the only cell besides the origin that is not empty, so the single
    // target is certain. The neighbours are listed although they are empty.
    EXPECT_EQ(LightningStrategy(1, CellType::Empty).GetAffectedCells({1, 1}, lightning),
              (std::vector<CellPos>{{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 0}, {3, 1}}));
}

TEST(StrategiesTest, TargetsRankStonesBoxesVasesThenDistance) {
    const auto model = MakeBoard(R"(
        r   ice .  v2
        v   .   bo .
        .   .   .  s
        zap g   .  bo)");
    // A score is the rank of the kind in thousands plus the steps across and up from the origin,
    // highest first. The box at {2, 2} has 3000 + 2 + 2 = 3004 and beats the one at {3, 0} with
    // 3003, so within a kind the farther cell wins. The ice at {1, 3} scores 4, the red 3 and the
    // green 1.
    const CellPos origin{0, 0};
    // Stone 4004, boxes 3004 and 3003, vases 2006 and 2002, then ice and cubes by distance alone.
    EXPECT_EQ(LightningStrategy::Targets(model, origin, 99),
              (std::vector<CellPos>{{3, 1}, {2, 2}, {3, 0}, {3, 3}, {0, 2}, {1, 3}, {0, 3}, {1, 0}}));
    EXPECT_EQ(LightningStrategy::Targets(model, origin, 2), (std::vector<CellPos>{{3, 1}, {2, 2}}));
    EXPECT_TRUE(LightningStrategy::Targets(model, origin, 0).empty());

    const auto alone = MakeBoard("zap .\n. .");
    // The lightning stands in the top row, hence {0, 1}. It is the only cell that is not empty,
    // and the origin is not a target of its own, so nothing is left to strike.
    EXPECT_TRUE(LightningStrategy::Targets(alone, {0, 1}, 3).empty());
}

// The few strikes of a lightning picked while the board is read, against the head of the whole
// ranking (a count above any lightning's sorts every cell), on random boards and origins.
TEST(StrategiesTest, AFewTargetsAreTheHeadOfTheWholeRanking) {
    std::mt19937 random(12);
    const CellType kinds[] = {CellType::Red, CellType::Blue, CellType::Stone, CellType::Box,
                              CellType::Vase1, CellType::Vase2, CellType::Ice1, CellType::Empty, CellType::TNT};
    int compared = 0;
    for (int round = 0; round < 200; ++round) {
        const int rows = 1 + static_cast<int>(random() % 9);
        const int cols = 1 + static_cast<int>(random() % 9);
        const Grid::GridModel model = RandomBoard(random, rows, cols, kinds);
        const CellPos origin{static_cast<int>(random() % static_cast<unsigned>(cols)),
                             static_cast<int>(random() % static_cast<unsigned>(rows))};
        // The reference: a count as large as a board can be cuts nothing off, so the full ranking
        // comes back.
        const auto all = LightningStrategy::Targets(model, origin, Grid::GridModel::MaxCells);
        for (const int count : {1, 2, 3, 5, 8}) {
            // A small board can have fewer targets than asked for, down to none on 1x1, and an
            // iterator moved past the end would be undefined behaviour.
            const auto length = std::min(static_cast<std::size_t>(count), all.size());
            const std::vector<CellPos> head(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
            // Random boards hold many equal scores, such as two reds equally far away, so this
            // also requires both ways to settle ties alike.
            ASSERT_EQ(LightningStrategy::Targets(model, origin, count), head)
                << rows << "x" << cols << " board, origin " << origin.x << "," << origin.y << ", " << count;
            ++compared;
        }
    }
    // 200 boards times five counts. The number does not depend on the board sizes, so it can be
    // checked exactly.
    EXPECT_EQ(compared, 1000);
}

// A power-up fired alone through the stack-made pattern (the chain's way) against the strategy object
// ComboResolver::Single gives: the same area in the same order, for every power-up, with and without
// the stronger light ball, on random boards.
TEST(StrategiesTest, APowerUpFiredAloneAddsWhatItsResolvedStrategyAdds) {
    std::mt19937 random(47);
    const CellType kinds[] = {CellType::Red, CellType::Green, CellType::Blue, CellType::Yellow, CellType::Stone,
                              CellType::Empty, CellType::TNT, CellType::Lightning, CellType::VerticalRocket};
    const CellType powerUps[] = {CellType::HorizontalRocket, CellType::VerticalRocket, CellType::TNT,
                                 CellType::LightBall, CellType::Lightning};
    for (int round = 0; round < 40; ++round) {
        const int rows = 1 + static_cast<int>(random() % 9);
        const int cols = 1 + static_cast<int>(random() % 9);
        const Grid::GridModel model = RandomBoard(random, rows, cols, kinds);
        const CellPos origin{static_cast<int>(random() % static_cast<unsigned>(cols)),
                             static_cast<int>(random() % static_cast<unsigned>(rows))};
        for (const CellType type : powerUps) {
            for (const bool super : {false, true}) {
                // The power-up is made apart from the board, whose cell at the origin may hold
                // anything; both calls get the same cell, origin and model, so only the way the
                // pattern is made differs.
                const Grid::Cell cell = Grid::Cell::Make(type, -1);
                GameLogic::OrderedCellSet resolved(rows, cols);
                GameLogic::OrderedCellSet stacked(rows, cols);
                // Both sets start empty here, and the object returned by Single lives until the
                // end of this statement, long enough for the one call on it.
                ComboResolver::Single(cell, model, super)->AddAffectedCells(origin, model, resolved);
                ComboResolver::AddSingle(cell, origin, model, super, stacked);
                ASSERT_EQ(std::vector<CellPos>(stacked.begin(), stacked.end()),
                          std::vector<CellPos>(resolved.begin(), resolved.end()))
                    << static_cast<int>(type) << (super ? " super" : "") << " on " << rows << "x" << cols;
            }
        }
    }
}

}  // namespace
}  // namespace Match3::PowerUps::Strategies
