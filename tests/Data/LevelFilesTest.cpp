// The 40 shipped level files: they load and build, fit a portrait screen with a human-sized budget,
// start without a ready-made match, introduce obstacles in order, leave no obstacle out of reach, and
// make every fifth level harder than its neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Data/LevelLoader.h"
#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Storage/ResourceStore.h"
#include "Support/BoardPicture.h"
#include "Support/RecordingBoardView.h"
#include "Support/TestSupport.h"

namespace Match3::Grid {
namespace {

constexpr int LevelCount = 40;

struct Shipped {
    LevelData data;
    GridModel model;
};

// Reads the files of the source tree, so the test checks what is committed.
class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::ResourceStore::SetCurrent(
            std::make_shared<Platform::ResourceStore>(std::filesystem::path(MENDREL_SOURCE_DIR) / "Resources"));
        for (int n = 1; n <= LevelCount; ++n) {
            Shipped level{Data::LevelLoader::Load(n), {}};
            Grid::LevelStream stream(static_cast<std::uint64_t>(n));
            level.model.Initialize(level.data, stream);
            shipped.push_back(std::move(level));
        }
        levels = &shipped;
    }
    void TearDown() override { Platform::ResourceStore::SetCurrent(nullptr); }

    std::vector<Shipped> shipped;
    const std::vector<Shipped>* levels = nullptr;
};

bool IsFixed(const Cell& cell) { return !cell.IsEmpty() && !cell.CanFall(); }

// Hits needed to clear every goal obstacle: vases and ice take two.
int HitsNeeded(const GridModel& model) {
    int hits = 0;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const CellType t = model.GetCell(row, col).Type;
            if (t == CellType::Box || t == CellType::Stone) hits += 1;
            if (t == CellType::Vase1 || t == CellType::Ice2) hits += 2;
        }
    }
    return hits;
}

// Peels fixed obstacles off while any can be hit. A cell is live when it is not fixed and nothing
// fixed remains above it (so it keeps being refilled); a live cell can take part in a match when a
// straight run of 3 live cells passes through it, and can receive a rocket of either direction when
// a run of 4 does (the turn engine orients a swap-made rocket by the swap). A box or ice goes when a
// matchable cell touches it; any obstacle, stones included, goes when a rocket cell shares its row or
// column. Returns the obstacles that can never be hit.
std::vector<CellPos> Unreachable(const GridModel& model) {
    const int rows = model.Rows();
    const int cols = model.Columns();
    std::set<CellPos> fixed;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (IsFixed(model.GetCell(row, col))) fixed.insert({col, row});
        }
    }
    auto live = [&](int row, int col) {
        if (!model.IsInBounds(row, col)) return false;
        for (int r = row; r < rows; ++r) {
            if (fixed.count({col, r})) return false;
        }
        return true;
    };
    // Longest straight run of live cells through (row, col); 0 when the cell is not live.
    auto run = [&](int row, int col) {
        if (!live(row, col)) return 0;
        int across = 1;
        for (int c = col - 1; live(row, c); --c) ++across;
        for (int c = col + 1; live(row, c); ++c) ++across;
        int along = 1;
        for (int r = row - 1; live(r, col); --r) ++along;
        for (int r = row + 1; live(r, col); ++r) ++along;
        return std::max(across, along);
    };
    bool changed = true;
    while (changed) {
        changed = false;
        for (auto it = fixed.begin(); it != fixed.end();) {
            const CellPos p = *it;
            const bool stone = model.GetCell(p.y, p.x).Type == CellType::Stone;
            bool hit = !stone && (run(p.y + 1, p.x) >= 3 || run(p.y - 1, p.x) >= 3 || run(p.y, p.x + 1) >= 3 ||
                                  run(p.y, p.x - 1) >= 3);
            for (int c = 0; c < cols && !hit; ++c) hit = run(p.y, c) >= 4;
            for (int r = 0; r < rows && !hit; ++r) hit = run(r, p.x) >= 4;
            if (hit) {
                it = fixed.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return {fixed.begin(), fixed.end()};
}

TEST_F(LevelFilesTest, EveryLevelFitsAPortraitScreenWithASensibleBudget) {
    for (const auto& level : *levels) {
        const LevelData& d = level.data;
        SCOPED_TRACE("level " + std::to_string(d.level_number));
        EXPECT_LE(d.grid_width, 9);
        EXPECT_LE(d.grid_height, 11);
        EXPECT_GE(d.grid_width, 5);
        EXPECT_GE(d.grid_height, 6);
        // Budgets are fitted to the bot (docs/balance.md) within what a player expects.
        EXPECT_GE(d.move_count, d.level_number == 3 ? 45 : 18);
        EXPECT_LE(d.move_count, 45);
        EXPECT_FALSE(LevelBuilder::InferGoals(level.model).empty()) << "every level has goals";
    }
    for (int n = 1; n <= LevelCount; ++n) EXPECT_EQ((*levels)[static_cast<std::size_t>(n - 1)].data.level_number, n);
}

// Matches on the starting board are cleared by the initial settle before the first move, for free,
// and its cascades hand out power-ups; a rescue on a board without a move recolours the design. So
// the fixed colours hold no match and leave a move. Random cells are unknown here: they become a
// stone, which neither matches nor moves.
TEST_F(LevelFilesTest, FixedColoursStartWithoutAMatchAndWithAMove) {
    const GameLogic::MatchFinder finder;
    for (const auto& level : *levels) {
        SCOPED_TRACE("level " + std::to_string(level.data.level_number));
        LevelData known = level.data;
        ASSERT_TRUE(known.grid.has_value()) << "a level file without a grid";
        std::vector<std::string>& cells = *known.grid;
        std::replace(cells.begin(), cells.end(), std::string("rand"), std::string("s"));
        GridModel model;
        LevelStream stream(1);
        model.Initialize(known, stream);
        std::string where;
        for (const auto& group : finder.FindAllMatches(model)) where += " " + group.Cells.front().ToString();
        EXPECT_TRUE(where.empty()) << "ready-made matches at" << where;
        CellPos from;
        CellPos to;
        EXPECT_TRUE(GameLogic::BoardMoves::Find(model, from, to)) << "no move on the starting board";
    }
}

TEST_F(LevelFilesTest, ObstaclesArriveBoxesThenVasesThenStonesThenIce) {
    std::map<CellType, int> firstLevel;
    for (const auto& level : *levels) {
        for (const auto& [type, count] : LevelBuilder::InferGoals(level.model)) {
            firstLevel.emplace(type, level.data.level_number);
        }
    }
    EXPECT_EQ(firstLevel, (std::map<CellType, int>{
                              {CellType::Box, 1}, {CellType::Vase1, 3}, {CellType::Stone, 6}, {CellType::Ice1, 9}}));
}

TEST(LevelReachTest, PeelsObstaclesInTurnAndReportsSealedOnes) {
    // The top box goes first (a refilled column beside it), which opens the middle column too.
    EXPECT_TRUE(Unreachable(Testing::MakeBoard(R"(
        r r  r r
        r r  r r
        r bo r r
        r s  r r
        s bo s s)")).empty());
    // One lone cube can never match, so nothing here can ever be hit.
    EXPECT_EQ(Unreachable(Testing::MakeBoard(R"(
        s s  r
        s bo s
        s s  s)")).size(), 8u);
    // A stone needs a run of four for a rocket in its row or column; three in a row only clear cubes.
    EXPECT_EQ(Unreachable(Testing::MakeBoard(R"(
        r r r s
        s s s s)")).size(), 5u);
}

TEST_F(LevelFilesTest, NoObstacleIsOutOfReach) {
    for (const auto& level : *levels) {
        const auto stuck = Unreachable(level.model);
        std::string where;
        for (const auto& p : stuck) where += " " + p.ToString();
        EXPECT_TRUE(stuck.empty()) << "level " << level.data.level_number << ":" << where;
    }
}

TEST_F(LevelFilesTest, EveryFifthLevelNeedsMoreHitsPerMoveThanItsNeighbours) {
    auto density = [](const Shipped& level) {
        return static_cast<double>(HitsNeeded(level.model)) / level.data.move_count;
    };
    for (int n = 5; n <= LevelCount; n += 5) {
        const double hard = density((*levels)[static_cast<std::size_t>(n - 1)]);
        EXPECT_GT(hard, density((*levels)[static_cast<std::size_t>(n - 2)])) << "level " << n;
        if (n < LevelCount) {
            EXPECT_GT(hard, density((*levels)[static_cast<std::size_t>(n)])) << "level " << n;
        }
    }
}

TEST_F(LevelFilesTest, LevelThreeAnnouncesItsGoals) {
    Core::EventBus::Clear();
    Testing::LogCapture log;
    auto view = std::make_shared<Testing::RecordingBoardView>();
    LevelBuilder()
        .WithLevelData(Data::LevelLoader::Load(3))
        .WithGridModel(std::make_shared<GridModel>())
        .WithGridView(view)
        .Build();
    EXPECT_TRUE(log.Contains("[LevelBuilder] Level 3 loaded — 9×10 grid, 45 moves. Goals: Box×6, Vase1×4"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "[LevelBuilder] Level 3 loaded — 9×10 grid, 45 moves. Goals: Box×6, Vase1×4");
}

}  // namespace
}  // namespace Match3::Grid
