// Match finding: runs, squares, grouping order, shapes and spawn cells, on pictured boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Testing::MakeBoard;

// The table gives only the number of cells in a group; their order is checked in separate tests.
// An empty powerUp means the match spawns nothing, as for a plain line of three.
struct ExpectedGroup {
    MatchShape shape;
    std::optional<CellType> powerUp;
    CellPos spawn;
    std::size_t size;
};

// Both swap positions empty stands for a cascade, where the spawn cell comes from the group's
// centre. Otherwise swapTo is tried first, then swapFrom, then the centre.
struct MatchCase {
    const char* name;
    const char* picture;
    std::optional<CellPos> swapTo;
    std::optional<CellPos> swapFrom;
    std::vector<ExpectedGroup> groups;
};

// Serves as failure text and also as the key by which ExpectSameGroups compares two results: it
// holds shape, spawn cell and the cells in order, but not the power-up.
std::string Describe(const std::vector<MatchGroup>& groups) {
    std::string text;
    for (const auto& g : groups) {
        text += "shape " + std::to_string(static_cast<int>(g.Shape)) + " spawn " + g.PowerUpSpawnCell.ToString() +
                " cells";
        for (const auto& p : g.Cells) text += " " + p.ToString();
        text += "\n";
    }
    return text;
}

// One nullopt converts to an empty optional of either type, so it fits the power-up column as well
// as the swap columns.
constexpr auto None = std::nullopt;

// A run of five or more gives Line5 even when a column crosses it, as in the group of seven cells.
// A square is Square4 only when it stands alone; one more cell of its colour in a run makes it
// TNT. The four b in columns 2 to 5 average 3.5 and spawn at column 3. In
// EqualDistanceGoesToTheFirstDiscoveredCell the centre is (1.4, 1.4), equally far from (2, 1) and
// (1, 2); the fill starts at (2, 0) and reaches (2, 1) first, so that cell wins.
const std::vector<MatchCase> Cases = {
    {"RowOfThree", R"(
        g b y g
        r r r b)", None, None, {{MatchShape::Line3, None, {1, 0}, 3}}},
    {"CascadeRowOfFourSpawnsAtTruncatedCentre", R"(
        g y g y g y
        y g b b b b)", None, None, {{MatchShape::HLine4, CellType::HorizontalRocket, {3, 0}, 4}}},
    {"ColumnOfFour", R"(
        b g
        r g
        b g
        r g)", None, None, {{MatchShape::VLine4, CellType::VerticalRocket, {1, 1}, 4}}},
    {"ColumnOfFive", R"(
        g
        g
        g
        g
        g)", None, None, {{MatchShape::Line5, CellType::LightBall, {0, 2}, 5}}},
    {"RowOfSixIsLine5", R"(
        r r r r r r)", None, None, {{MatchShape::Line5, CellType::LightBall, {2, 0}, 6}}},
    {"RunsSharingAnEndCellAreOneTnt", R"(
        r . .
        r . .
        r r r)", None, None, {{MatchShape::LOrTShape, CellType::TNT, {0, 0}, 5}}},
    {"RowOfFiveWithColumnThroughMiddleIsLightBall", R"(
        . . r . .
        . . r . .
        r r r r r)", None, None, {{MatchShape::Line5, CellType::LightBall, {2, 0}, 7}}},
    {"IsolatedSquareIsLightning", R"(
        b y y
        g y y)", None, None, {{MatchShape::Square4, CellType::Lightning, {1, 0}, 4}}},
    {"SquareWithRunIsTnt", R"(
        y y b
        y y y)", None, None, {{MatchShape::LOrTShape, CellType::TNT, {0, 0}, 5}}},
    {"TwoByThreeBlockIsTnt", R"(
        g g g
        g g g)", None, None, {{MatchShape::LOrTShape, CellType::TNT, {1, 0}, 6}}},
    {"ParallelRunsSideBySideAreOneGroup", R"(
        b b b
        b b b
        y g r)", None, None, {{MatchShape::LOrTShape, CellType::TNT, {1, 1}, 6}}},
    {"AdjacentRunsOfDifferentColoursAreTwoGroups", R"(
        g g g
        r r r)", None, None,
     {{MatchShape::Line3, None, {1, 0}, 3}, {MatchShape::Line3, None, {1, 1}, 3}}},
    {"GroupsFollowTheirStartCellsInScanOrder", R"(
        b . . . .
        b . . . .
        b . r r r)", None, None,
     {{MatchShape::Line3, None, {0, 1}, 3}, {MatchShape::Line3, None, {3, 0}, 3}}},
    {"SwapToWinsEvenAtTheEndOfTheLine", R"(
        y b g b y
        g r r r r)", CellPos{4, 0}, CellPos{4, 1},
     {{MatchShape::HLine4, CellType::HorizontalRocket, {4, 0}, 4}}},
    {"SwapFromUsedWhenSwapToIsOutside", R"(
        y b g b y
        g r r r r)", CellPos{0, 1}, CellPos{1, 0},
     {{MatchShape::HLine4, CellType::HorizontalRocket, {1, 0}, 4}}},
    {"SwapPositionsOutsideEveryGroupAreIgnored", R"(
        y b g b y
        g r r r r)", CellPos{0, 1}, CellPos{0, 0},
     {{MatchShape::HLine4, CellType::HorizontalRocket, {2, 0}, 4}}},
    {"EqualDistanceGoesToTheFirstDiscoveredCell", R"(
        r r r
        . . r
        . . r)", None, None, {{MatchShape::LOrTShape, CellType::TNT, {2, 1}, 5}}},
    {"VaseBreaksTheRun", R"(
        r r v r r)", None, None, {}},
    {"PowerUpBreaksTheRun", R"(
        r r tnt r r)", None, None, {}},
    {"ObstaclesAndPowerUpsNeverMatch", R"(
        bo bo bo
        v  v  v
        lb lb lb
        .  .  .)", None, None, {}},
    {"BoardWithoutMatches", R"(
        r g b y
        g b y r
        r g b y)", None, None, {}},
};

// Carries no state of its own; it only ties the table above to the parameterised test.
class MatchFinderCases : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchFinderCases, FindsGroupsWithShapePowerUpAndSpawnCell) {
    const MatchCase& c = GetParam();
    const auto model = MakeBoard(c.picture);
    const auto groups = MatchFinder().FindAllMatches(model, c.swapTo, c.swapFrom);
    // Stops the test on a different count, because the loop below indexes both lists by the same
    // i.
    ASSERT_EQ(groups.size(), c.groups.size()) << Describe(groups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(Describe(groups));
        EXPECT_EQ(groups[i].Shape, c.groups[i].shape);
        EXPECT_EQ(groups[i].PowerUpToSpawn, c.groups[i].powerUp);
        EXPECT_EQ(groups[i].PowerUpSpawnCell, c.groups[i].spawn);
        EXPECT_EQ(groups[i].Cells.size(), c.groups[i].size);
    }
}

// Cases is defined earlier in the same source file, so it is already built when the suite is
// registered from it.
INSTANTIATE_TEST_SUITE_P(Boards, MatchFinderCases, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(MatchFinderTest, FloodFillVisitsLeftNeighbourFirstThenRightThenDownThenUp) {
    // A plus shape: from the start cell (2,0) the fill climbs the column, and at the crossing it
    // takes the left arm before the right arm and before going on upward.
    const auto model = MakeBoard(R"(
        . . g . .
        . . g . .
        g g g g g
        . . g . .
        . . g . .)");
    const auto groups = MatchFinder().FindAllMatches(model);
    ASSERT_EQ(groups.size(), 1u);
    // The fill goes deep before it goes wide: it runs down the left arm to (0, 2) before it starts
    // the right arm at (3, 2). The order matters beyond this list, since a tie for the spawn cell
    // goes to the cell discovered first.
    const std::vector<CellPos> expected = {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {3, 2},
                                           {4, 2}, {2, 3}, {2, 4}};
    EXPECT_EQ(groups[0].Cells, expected);
    EXPECT_EQ(groups[0].Shape, MatchShape::Line5);
    EXPECT_EQ(groups[0].PowerUpSpawnCell, (CellPos{2, 2}));
}

TEST(MatchFinderTest, LeavesTheModelUnchanged) {
    const char* picture = R"(
        r r r
        g g b)";
    const auto model = MakeBoard(picture);
    const auto before = model.GetCell(0, 0);
    // Swap positions are passed as well, so that choosing a spawn cell is covered by the check for
    // changes.
    MatchFinder().FindAllMatches(model, CellPos{0, 1}, CellPos{0, 0});
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(picture));
    EXPECT_EQ(model.GetCell(0, 0), before);
}

// A failed ASSERT leaves only this helper, not the calling test, which is why the callers test
// HasFatalFailure() in their loops.
void ExpectSameGroups(const std::vector<MatchGroup>& local, const std::vector<MatchGroup>& full,
                      const Grid::GridModel& model) {
    // Each group adds one line to the text, so equal texts also mean equal counts, and the
    // indexing below stays within both lists.
    ASSERT_EQ(Describe(local), Describe(full)) << Testing::DrawBoard(model);
    for (std::size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(local[i].Shape, full[i].Shape);
        // Checked separately because the description leaves the power-up out.
        EXPECT_EQ(local[i].PowerUpToSpawn, full[i].PowerUpToSpawn);
    }
}

// Random 7x6 boards of three colours with stones and gaps, from a fixed stream.
struct RandomBoards {
    std::uint32_t state = 987654u;
    // Unsigned arithmetic wraps modulo 2^32, and the upper 16 bits are returned because the low
    // bits of such a generator repeat quickly. The sequence is therefore the same on every run.
    std::uint32_t Next() { return (state = state * 1664525u + 1013904223u) >> 16; }
    Grid::Cell Cube() {
        const auto c = static_cast<std::int32_t>(Next() % 3);
        // Type and colour index are set as a pair: c = 0 gives type value 1 with colour index 0.
        return Grid::Cell::Make(static_cast<CellType>(c + 1), c);
    }
    Grid::GridModel Board() {
        // Listing each colour three times weights the draw: 9 in 11 cells are cubes, 1 in 11 is a
        // stone and 1 in 11 a gap.
        const char* const codes[] = {"r", "g", "b", "r", "g", "b", "r", "g", "b", "s", "."};
        std::string picture;
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 7; ++col) picture += std::string(codes[Next() % 11]) + " ";
            picture += "\n";
        }
        return Testing::MakeBoard(picture);
    }
};

// The two scans can agree because all earlier groups are cleared first. A match made only of cells
// that stayed in place would have been found and cleared already, so a new one must pass through a
// fallen or a new cube.
TEST(MatchFinderTest, CascadeScanThroughFallenAndNewCubesFindsWhatTheFullScanFinds) {
    // Clear every group of a full scan, let the cubes fall and refill the top, then compare the scan
    // through the fallen and new cells with the full one: the same groups, cells, order and spawns.
    RandomBoards random;
    const MatchFinder local;
    const MatchFinder full;
    // One finder filling one list through every scan: each list's cells use the memory of earlier
    // groups, and the scans must still find what a fresh list gets.
    const MatchFinder kept;
    std::vector<MatchGroup> keptGroups;
    const GameLogic::GravitySystem gravity;
    int compared = 0;
    for (int board = 0; board < 300 && !HasFatalFailure(); ++board) {
        auto model = random.Board();
        auto groups = full.FindAllMatches(model);
        // Ends when the full scan finds nothing more; the cap of 20 stops a cascade that random
        // refills would keep alive.
        for (int cascade = 0; cascade < 20 && !groups.empty() && !HasFatalFailure(); ++cascade) {
            for (const auto& group : groups) {
                // Clearing waits until all groups are known. Scanning again between groups would
                // see a board already missing some of its cells.
                for (const CellPos p : group.Cells) model.SetCellSilent(p.y, p.x, Grid::Cell::Empty());
            }
            auto falls = gravity.CalculateFalls(model);
            gravity.ApplyFalls(model, falls);
            std::vector<CellPos> changed;
            // The landing cell is what counts, written as {column, row}. A cell left empty by the
            // fall cannot match, and if it is refilled the loop below adds it.
            for (const auto& fall : falls) changed.push_back({fall.Col, fall.ToRow});
            for (int col = 0; col < model.Columns(); ++col) {
                // Works down from the top and stops at the first occupied cell, so gaps beneath a
                // stone stay empty, just as with the real refill. The row test comes before
                // GetCell to keep an empty column from running off the board.
                for (int row = model.Rows() - 1; row >= 0 && model.GetCell(row, col).IsEmpty(); --row) {
                    model.SetCellSilent(row, col, random.Cube());
                    changed.push_back({col, row});
                }
            }
            groups = full.FindAllMatches(model);
            ExpectSameGroups(local.FindMatchesThrough(model, changed), groups, model);
            // The same list then goes through a partial and a full scan in turn, so groups left
            // from the previous scan must not show up in the next.
            kept.FindMatchesThrough(model, changed, keptGroups);
            ExpectSameGroups(keptGroups, groups, model);
            kept.FindAllMatches(model, keptGroups);
            ExpectSameGroups(keptGroups, groups, model);
            // Only scans that found something count; two empty results agree without proving much.
            compared += groups.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(compared, 100) << "the cascades hold matches to compare";
}

TEST(MatchFinderTest, OneFinderOverBoardsOfSeveralShapesFindsWhatFreshFindersFind) {
    // The scan keeps its margin between calls while the board's shape stays: a board of another shape
    // must get a margin of its own, even one of as many cells with its margin (6 x 1 and 4 x 2).
    const MatchFinder kept;
    std::vector<MatchGroup> keptGroups;
    // The row of six comes directly before the 4 x 2 board, so the two shapes of equal size with
    // margin follow each other. That 4 x 2 board has no match, so the six-cell group left in the
    // list must disappear.
    const char* const boards[] = {"r r r\ng g b", "r\nr\nr", "b b\nb b\ng r", "r r r r r r", "b g b g\ng b r r", "g\ng\nb", "y y y\ny b b"};
    // The second pass goes from the last board to the first, both three wide and two high: the
    // shape stays while the colours change.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* picture : boards) {
            SCOPED_TRACE(picture);
            const auto model = MakeBoard(picture);
            kept.FindAllMatches(model, keptGroups);
            // A new finder for each comparison has nothing kept from an earlier board, which makes
            // it the reference.
            ExpectSameGroups(keptGroups, MatchFinder().FindAllMatches(model), model);
        }
    }
}

TEST(MatchFinderTest, SwapScanThroughTheTwoCellsFindsWhatTheFullScanFinds) {
    // Every neighbour swap of settled boards (no match before the swap), the swapped cells naming
    // the spawn cell as after a player's swap.
    RandomBoards random;
    const MatchFinder local;
    const MatchFinder full;
    int compared = 0;
    for (int board = 0; board < 200 && !HasFatalFailure(); ++board) {
        auto model = random.Board();
        // Removes the first cell of each group and scans again until no match is left, at most 50
        // times. Nothing falls in between, so the gaps remain part of the board.
        for (int round = 0; round < 50 && !full.FindAllMatches(model).empty(); ++round) {
            for (const auto& group : full.FindAllMatches(model)) {
                model.SetCellSilent(group.Cells.front().y, group.Cells.front().x, Grid::Cell::Empty());
            }
        }
        // A board still holding a match would have groups away from the swapped cells, which the
        // full scan reports and the local one need not.
        if (!full.FindAllMatches(model).empty()) continue;
        for (int row = 0; row < model.Rows(); ++row) {
            for (int col = 0; col < model.Columns(); ++col) {
                // Right and upper neighbours cover each pair once. Stones and gaps are swapped
                // too, since the scan has to agree whatever the two cells hold.
                for (const CellPos to : {CellPos{col + 1, row}, CellPos{col, row + 1}}) {
                    const CellPos from{col, row};
                    if (!model.IsInBounds(to.y, to.x)) continue;
                    model.SwapCells(from.y, from.x, to.y, to.x);
                    // These two cells are the only ones that changed, so on a board without
                    // matches any new group must pass through one of them.
                    const CellPos swapped[] = {to, from};
                    const auto groups = full.FindAllMatches(model, to, from);
                    ExpectSameGroups(local.FindMatchesThrough(model, swapped, to, from), groups, model);
                    compared += groups.empty() ? 0 : 1;
                    // The same exchange undoes itself, so the next pair starts from the settled
                    // board again.
                    model.SwapCells(from.y, from.x, to.y, to.x);
                }
            }
        }
    }
    EXPECT_GT(compared, 100) << "the swaps make matches to compare";
}

TEST(MatchFinderTest, ScanThroughCellsLooksOnlyAtLinesAndSquaresThroughThem) {
    // Two matches; only the one through the named cell is found, cells off the board are skipped, and
    // a later call on a smaller board starts clean.
    const auto model = MakeBoard(R"(
        g g g b
        r b y y
        r y b y
        r b y b)");
    const MatchFinder finder;
    // Naming the middle of the red column is enough to find all of it. The other two positions lie
    // off the board, one of them with a negative column.
    const CellPos throughColumn[] = {{0, 1}, {9, 9}, {-1, 0}};
    const auto groups = finder.FindMatchesThrough(model, throughColumn);
    ASSERT_EQ(groups.size(), 1u) << Describe(groups);
    // The cells start from the bottom of the column, not from the named cell (0, 1): the named
    // cell decides which group is found, not the order of its cells.
    EXPECT_EQ(groups[0].Cells, (std::vector<CellPos>{{0, 0}, {0, 1}, {0, 2}}));
    // The b at (3, 3) stands right beside the g g g run, but no match passes through it, so that
    // run must not be reported.
    const CellPos nowhere[] = {{3, 3}, {1, 1}};
    EXPECT_TRUE(finder.FindMatchesThrough(model, nowhere).empty());
    const auto small = MakeBoard(R"(
        y y
        y y)");
    const CellPos corner[] = {{1, 1}};
    const auto square = finder.FindMatchesThrough(small, corner);
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square[0].Shape, MatchShape::Square4);
    // From (0, 0) the fill goes right to (1, 0), then up to (1, 1), and reaches (0, 1) last as the
    // left neighbour of that cell.
    EXPECT_EQ(square[0].Cells, (std::vector<CellPos>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST(MatchFinderTest, FullBoardScanTakesMicroseconds) {
    // A 9x11 board dense with matches, scanned many times; a generous bound that still catches
    // per-cell allocation or quadratic work in a sanitizer build.
    const auto model = MakeBoard(R"(
        r r g g b b y y r
        r r g g b b y y r
        g g b b y y r r g
        g g b b y y r r g
        b b y y r r g g b
        b b y y r r g g b
        y y r r g g b b y
        y y r r g g b b y
        r r g g b b y y r
        r r g g b b y y r
        g b y r g b y r g)");
    MatchFinder finder;
    // Makes sure the timed work includes building groups, not just reading a board without any.
    ASSERT_FALSE(finder.FindAllMatches(model).empty());
    constexpr int runs = 2000;
    const auto start = std::chrono::steady_clock::now();
    std::size_t total = 0;
    // Summing the sizes uses each result, so the scans cannot be dropped as work without effect.
    for (int i = 0; i < runs; ++i) total += finder.FindAllMatches(model).size();
    // The steady clock does not jump when the system time is adjusted. Dividing by runs gives the
    // mean of 2000 scans, which evens out single slow ones.
    const auto perCall = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start) / runs;
    EXPECT_GT(total, 0u);
    // At this limit the 2000 scans would take 4 seconds in all.
    EXPECT_LT(perCall.count(), 2000.0) << perCall.count() << " us per scan";
    // Puts the measured time into the test report, where it can be read even when the test passes.
    RecordProperty("MicrosecondsPerScan", std::to_string(perCall.count()));
}

}  // namespace
}  // namespace Match3::GameLogic
