// Move search order and the recolouring rescue: what it may change, what it must keep, and that a
// failed rescue puts back the very same cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "GameLogic/Rules/SwapValidator.h"
#include "Support/BoardPicture.h"

namespace Match3::Grid {
// Readable positions in failure messages.
inline void PrintTo(CellPos p, std::ostream* os) { *os << p.ToString(); }
}  // namespace Match3::Grid

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

// Records every bound asked for and answers from a rule (by default a seeded stream).
class ScriptedRandom : public IRandomSource {
public:
    // The rule receives the exclusive upper bound and must answer from 0 to n - 1. A fixed rule
    // steers a test: answering 0 each time takes the first option offered.
    explicit ScriptedRandom(std::function<int(int)> rule) : _rule(std::move(rule)) {}
    // The engine lives inside the closure, and mutable lets its state advance from draw to draw.
    // The distribution includes both ends, hence n - 1, so n must be at least 1.
    explicit ScriptedRandom(unsigned seed)
        : _rule([engine = std::mt19937(seed)](int n) mutable {
              return std::uniform_int_distribution<int>(0, n - 1)(engine);
          }) {}
    int Next(int n) override {
        // Stored before the rule answers, so the list shows in call order how many options each
        // draw was offered.
        bounds.push_back(n);
        const int value = _rule(n);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, n);
        return value;
    }
    std::vector<int> bounds;

private:
    std::function<int(int)> _rule;
};

// Copies the cells row by row from row 0, so cell (row, col) sits at row * Columns() + col and two
// snapshots of one board compare position by position.
std::vector<Grid::Cell> Snapshot(const Grid::GridModel& model) {
    std::vector<Grid::Cell> cells;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) cells.push_back(model.GetCell(row, col));
    }
    return cells;
}

// Positions are {column, row}, and row 0 is the bottom line of a picture. Where found is false,
// from and to are the {0, 0} that Find is expected to write.
struct FindCase {
    const char* name;
    const char* board;
    bool found;
    CellPos from;
    CellPos to;
};

TEST(BoardMovesTest, FindReturnsTheLowestThenLeftmostMove) {
    // In "y r r b r" exchanging columns 3 and 4 gives y r r r b. In the vertical case the g at the
    // bottom of column 0 trades with the r above it, leaving g in rows 1 to 3. In the two-row case
    // the y in column 3 of row 0 trades with the r above it, and row 0 ends in r r r.
    const std::vector<FindCase> cases = {
        {"a power-up is a move on its own", R"(
            r g  b
            g tnt y)", true, {1, 0}, {1, 0}},
        {"the only move (the last red moving left) is found from the left cell", "y r r b r", true, {3, 0}, {4, 0}},
        {"a vase trades places with the last red", "r r v r", true, {2, 0}, {3, 0}},
        {"upper neighbour: a vertical swap", R"(
            g y
            g b
            r y
            g b)", true, {0, 0}, {0, 1}},
        {"row 0 wins over a move further left in row 1", R"(
            r r g r b g
            g b g y r r)", true, {3, 0}, {3, 1}},
        {"boxes cannot be swapped", "r r bo r", false, {0, 0}, {0, 0}},
        {"a square of four counts", R"(
            b b r
            b r b)", true, {1, 0}, {2, 0}},
        {"only obstacles", R"(
            bo s
            ice v)", false, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = MakeBoard(c.board);
        // Starting off the board at {7, 7} shows that Find writes both outputs even when it finds
        // nothing.
        CellPos from{7, 7};
        CellPos to{7, 7};
        EXPECT_EQ(BoardMoves::Find(model, from, to), c.found);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }

    CellPos from{7, 7};
    CellPos to{7, 7};
    // The cast gives the null a pointer type, which selects the overload taking a model pointer.
    EXPECT_FALSE(BoardMoves::Find(static_cast<const Grid::GridModel*>(nullptr), from, to));
    EXPECT_EQ(from, (CellPos{0, 0}));
    EXPECT_EQ(to, (CellPos{0, 0}));
}

TEST(BoardMovesTest, SearchReadingRowsAsItClimbsAgreesWithAPlainSearch) {
    // Tall random boards of three colours with obstacles, vases, gaps and the odd power-up, searched
    // through one colour grid kept from board to board (rows it has not read hold the last board's
    // colours) and by trying every swap with the swap rules, lowest row first.
    std::uint32_t state = 4242u;
    // The unsigned state wraps modulo 2^32. The shift keeps the upper 16 bits, because the low
    // bits of such a generator repeat after short periods.
    const auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 16; };
    const char* const codes[] = {"r", "g", "b", "r", "g", "b", "r", "g", "b", "s", "bo", "v", ".", "tnt"};
    // Every fourth board sparse, in four colours: many of those have no move, so the search reads them whole.
    const char* const sparse[] = {"r", "g", "b", "y", "s", "bo", ".", "s", "v", "ice", "r", "g", "b"};
    ColourGrid kept;
    int found = 0;
    for (int board = 0; board < 400; ++board) {
        std::string picture;
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 6; ++col) {
                const auto code = next() % 100;
                const bool thin = board % 4 == 0;
                // On a normal board, codes 0 to 96 pick among the first 13 entries and 97 to 99
                // give tnt, so about 3 cells in 100 are power-ups.
                picture += std::string(thin ? sparse[code % 13] : code < 97 ? codes[code % 13] : codes[13]) + " ";
            }
            picture += "\n";
        }
        const auto model = MakeBoard(picture);
        // Stays empty when the board has no move. Testing it in both loop conditions ends the
        // whole search at the first move found.
        std::optional<std::pair<CellPos, CellPos>> plain;
        for (int row = 0; row < model.Rows() && !plain; ++row) {
            for (int col = 0; col < model.Columns() && !plain; ++col) {
                const CellPos here{col, row};
                const auto& cell = model.GetCell(row, col);
                if (cell.IsPowerUp()) {
                    plain.emplace(here, here);
                    break;
                }
                if (!cell.CanBeSwapped()) continue;
                // Looking only right and up is enough: a pair of neighbours is met first from its
                // left or lower cell. The right neighbour comes first, which settles the choice
                // when both swaps would match.
                for (const CellPos there : {CellPos{col + 1, row}, CellPos{col, row + 1}}) {
                    // The bounds test must come first, since the short circuit keeps GetCell from
                    // being asked about a cell off the board.
                    if (model.IsInBounds(there.y, there.x) && model.GetCell(there.y, there.x).CanBeSwapped() &&
                        SwapValidator().WouldProduceMatch(model, here, there)) {
                        plain.emplace(here, there);
                        // Without this break an upward swap that also matches would replace the
                        // sideways one already stored.
                        break;
                    }
                }
            }
        }
        CellPos from;
        CellPos to;
        ASSERT_EQ(BoardMoves::Find(model, from, to, kept), plain.has_value()) << DrawBoard(model);
        if (!plain) continue;
        ++found;
        EXPECT_EQ(from, plain->first) << DrawBoard(model);
        EXPECT_EQ(to, plain->second) << DrawBoard(model);
    }
    // The two bounds make sure that both outcomes occurred, so the comparison cannot pass by
    // meeting only one kind of board.
    EXPECT_GT(found, 100);
    EXPECT_LT(found, 400) << "some boards have no move";
}

TEST(BoardMovesTest, RescueLeavesABoardThatHasAMoveAlone) {
    // No colour occurs three times on the first board, so its move can only be the hro cell
    // itself. The second becomes r r r g by one swap.
    for (const char* board : {"r g b\ny hro g", "r r g r"}) {
        auto model = MakeBoard(board);
        const auto before = Snapshot(model);
        ScriptedRandom random(1u);
        EXPECT_FALSE(BoardMoves::Rescue(model, random)) << board;
        EXPECT_EQ(Snapshot(model), before) << board;
        // The search for a move comes before the first draw, so a board that needs no rescue uses
        // up no random numbers.
        EXPECT_TRUE(random.bounds.empty());
    }
}

TEST(BoardMovesTest, RescuePicksTheDrawnAllowedColour) {
    auto model = MakeBoard(R"(
        g y g y
        r b r b)");
    CellPos from;
    CellPos to;
    // A starting board with a move would make Rescue return false without drawing, and the checks
    // below would mean nothing.
    ASSERT_FALSE(BoardMoves::Find(model, from, to));
    // Always the first allowed colour: red, unless red would complete a three or a square.
    ScriptedRandom firstAllowed([](int) { return 0; });

    EXPECT_TRUE(BoardMoves::Rescue(model, firstAllowed));

    EXPECT_EQ(DrawBoard(model), NormalizePicture(R"(
        r g r r
        r r g r)"));
    // Cubes are drawn from row 0 upward, left to right, out of four colours. The third draw offers
    // 3 because red would complete r r r in row 0, and the sixth offers 3 because red would
    // complete a square with columns 0 and 1. Answer 0 then gives green. Eight draws for eight
    // cubes mean that the first attempt succeeded.
    EXPECT_EQ(firstAllowed.bounds, (std::vector<int>{4, 4, 3, 4, 4, 3, 4, 4}));
}

TEST(BoardMovesTest, RescueRecoloursOnlyCubesAndLeavesAMoveWithoutMatches) {
    // Diagonal colour stripes with obstacles, vases and gaps: no move anywhere.
    const char* picture = R"(
        r    g    bo   y    r    g    b    y    r
        b    .    r    g    b    y    r    ice  b
        r    g    b    v    r    g    b    y    r
        b    y    r    g    .    y    r    g    b
        r    g    ice  y    r    g    bo   y    r
        b    y    r    g    b    s    r    g    b
        .    g    b    y    r    g    b    y    r
        b    y    bo   g    b    y    r    g    b
        r    g    b    y    v    g    b    y    r
        b    y    r    g    b    y    r    g    b
        r    g    b    y    r    g    b    y    s)";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto model = MakeBoard(picture);
        CellPos from;
        CellPos to;
        // Confirms the stripes hold no move, without which Rescue would return false.
        ASSERT_FALSE(BoardMoves::Find(model, from, to));
        const auto before = Snapshot(model);
        ScriptedRandom random(seed);

        ASSERT_TRUE(BoardMoves::Rescue(model, random));

        EXPECT_TRUE(BoardMoves::Find(model, from, to));
        // A rescued board must offer a move but hold no finished match.
        EXPECT_TRUE(MatchFinder().FindAllMatches(model).empty()) << DrawBoard(model);
        const auto after = Snapshot(model);
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i].IsCube()) {
                EXPECT_TRUE(after[i].IsCube());
                // Type and ColorIndex must change together: a cube of type value 1 carries colour
                // index 0.
                EXPECT_EQ(after[i].ColorIndex, static_cast<int>(after[i].Type) - 1);
            } else {
                EXPECT_EQ(after[i], before[i]) << "only cubes are recoloured";
            }
        }
    }
}

TEST(BoardMovesTest, FailedRescueRestoresTheSameCellsAfterEveryAttempt) {
    // Every cube is walled in by stones: no recolouring can make a move.
    auto model = MakeBoard(R"(
        s r s g
        b s y s
        s g s r)");
    const auto before = Snapshot(model);
    ScriptedRandom random(3u);

    EXPECT_FALSE(BoardMoves::Rescue(model, random));

    EXPECT_EQ(Snapshot(model), before);
    // The six cubes never get a smaller choice or an early end, so a count of six per attempt
    // shows that a failed attempt is followed by a complete redraw.
    EXPECT_EQ(random.bounds.size(), static_cast<std::size_t>(BoardMoves::RescueAttempts) * 6u)
        << "one draw per cube in each of the attempts";
}

TEST(BoardMovesTest, RescueOfABoardWithoutCubesChangesNothing) {
    auto model = MakeBoard(R"(
        bo s   .
        v  ice bo)");
    const auto before = Snapshot(model);
    ScriptedRandom random(5u);
    // With nothing to recolour the rescue reports failure, the same false as for a board that
    // already has a move.
    EXPECT_FALSE(BoardMoves::Rescue(model, random));
    EXPECT_EQ(Snapshot(model), before);
}

TEST(BoardMovesTest, SameSeedSameRescue) {
    const char* picture = R"(
        g y g y
        r b r b)";
    std::string first;
    for (int run = 0; run < 2; ++run) {
        auto model = MakeBoard(picture);
        // Model and generator are both built anew in each run; a generator shared by the runs
        // would continue its sequence and draw other colours.
        ScriptedRandom random(42u);
        ASSERT_TRUE(BoardMoves::Rescue(model, random));
        if (run == 0) first = DrawBoard(model);
        else EXPECT_EQ(DrawBoard(model), first);
    }
}

}  // namespace
}  // namespace Match3::GameLogic
