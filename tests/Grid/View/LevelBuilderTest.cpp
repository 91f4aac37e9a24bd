// Building a level: the setter checks, the order of model, view, goals and log line, goal inference.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Diagnostics/Errors.h"
#include "Support/BoardPicture.h"
#include "Support/RecordingBoardView.h"
#include "Support/TestSupport.h"

namespace Match3::Grid {
namespace {

// Level data from a picture of codes (last line = bottom row).
LevelData Level(int number, int moves, const std::vector<std::vector<std::string>>& rowsTopFirst) {
    LevelData data;
    data.level_number = number;
    data.move_count = moves;
    // The picture needs at least one row, since front() on an empty list is undefined. The width
    // comes from the top row alone, so rows of unequal length would leave the grid out of step
    // with width times height.
    data.grid_height = static_cast<int>(rowsTopFirst.size());
    data.grid_width = static_cast<int>(rowsTopFirst.front().size());
    data.grid.emplace();
    // Walking the rows backwards stores the bottom row first: {{"r", "tnt"}, {"rand", "zap"}}
    // becomes rand, zap, r, tnt.
    for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row) {
        data.grid->insert(data.grid->end(), row->begin(), row->end());
    }
    return data;
}

class LevelBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::EventBus::Clear();
        goals = Core::EventBus::Subscribe<Core::GoalCountsEvent>(this, &LevelBuilderTest::OnGoals);
        // OnGoals dereferences this pointer, so no goals event may be published before it is set.
        view = std::make_shared<Testing::RecordingBoardView>();
        model = std::make_shared<GridModel>();
    }
    void TearDown() override { Core::EventBus::Clear(); }

    void OnGoals(Core::GoalCountsEvent e) {
        // The event goes into the view's own call list, so one sequence shows whether the view was
        // built before the goals were announced.
        view->Record("GoalCountsEvent");
        published.push_back(e.Counts);
    }

    static std::string FailureOf(LevelBuilder& builder) {
        try {
            // Only InvalidOperationError is turned into text; an exception of an unrelated type
            // passes through and fails the calling test.
            builder.Build();
        } catch (const Platform::InvalidOperationError& e) {
            return e.what();
        }
        return "(no error)";
    }

    std::shared_ptr<Testing::RecordingBoardView> view;
    std::shared_ptr<GridModel> model;
    std::vector<Core::GoalMap> published;
    Testing::LogCapture log;
    Core::Subscription goals;
};

TEST_F(LevelBuilderTest, EachMissingPieceIsReportedInOrder) {
    const LevelData data = Level(1, 20, {{"r"}});
    LevelBuilder nothing;
    // This builder lacks all three pieces, so it is the case that shows the level data is checked
    // first.
    EXPECT_EQ(FailureOf(nothing), "LevelData not set.");
    LevelBuilder noData;
    noData.WithGridModel(model).WithGridView(view);
    EXPECT_EQ(FailureOf(noData), "LevelData not set.");
    LevelBuilder noModel;
    noModel.WithLevelData(data).WithGridView(view);
    EXPECT_EQ(FailureOf(noModel), "GridModel not set.");
    LevelBuilder noView;
    noView.WithLevelData(data).WithGridModel(model);
    EXPECT_EQ(FailureOf(noView), "GridView not set.");

    LevelBuilder deadView;
    {
        auto gone = std::make_shared<Testing::RecordingBoardView>();
        // The builder does not keep the view alive: gone is destroyed at the closing brace, and
        // Build then reports it like a view that was never set.
        deadView.WithLevelData(data).WithGridModel(model).WithGridView(gone);
    }
    EXPECT_EQ(FailureOf(deadView), "GridView not set.");
    // The same model was handed to several of the failing builders, so zero rows shows that none
    // of them filled it.
    EXPECT_EQ(model->Rows(), 0) << "nothing is built when a piece is missing";
    EXPECT_TRUE(published.empty());
}

TEST_F(LevelBuilderTest, BuildsModelThenViewThenAnnouncesGoalsAndLogs) {
    // 9 wide, 10 high: six boxes on the bottom rows come first in the scan, four vases above.
    std::vector<std::vector<std::string>> rows(10, std::vector<std::string>(9, "rand"));
    rows[9] = {"bo", "bo", "r", "g", "b", "y", "r", "bo", "bo"};  // row 0
    // rows counts from the top, so rows[8] is board row 1. Its two boxes and the four in row 0
    // make the six expected below.
    rows[8][0] = rows[8][8] = "bo";
    rows[4][2] = rows[4][6] = rows[3][3] = rows[3][5] = "v";
    LevelBuilder().WithLevelData(Level(3, 45, rows)).WithGridModel(model).WithGridView(view).Build();

    EXPECT_EQ(model->Rows(), 10);
    EXPECT_EQ(model->Columns(), 9);
    EXPECT_EQ(model->GetCell(0, 2).Type, CellType::Red);
    EXPECT_EQ(view->Calls, (std::vector<std::string>{"BuildView", "GoalCountsEvent"}));
    ASSERT_EQ(published.size(), 1u);
    Core::GoalMap expected;
    expected[CellType::Box] = 6;
    expected[CellType::Vase1] = 4;
    EXPECT_EQ(published[0], expected);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Box precedes Vase1 because the scan meets rows 0 and 1 before the vases in rows 5 and 6.
    EXPECT_EQ(log.Lines()[0], "[LevelBuilder] Level 3 loaded — 9×10 grid, 45 moves. Goals: Box×6, Vase1×4");
}

TEST_F(LevelBuilderTest, BoardWithoutObstaclesHasNoGoals) {
    LevelBuilder().WithLevelData(Level(2, 30, {{"r", "tnt"}, {"rand", "zap"}})).WithGridModel(model)
        .WithGridView(view).Build();
    // The event is still published once, with an empty map, when there is nothing to collect.
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(published[0].empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "[LevelBuilder] Level 2 loaded — 2×2 grid, 30 moves. Goals: none");
}

TEST_F(LevelBuilderTest, UnknownCodeStopsBeforeTheViewIsBuilt) {
    LevelBuilder builder;
    // "Bo" differs from the valid "bo" only in case, so codes are case-sensitive.
    builder.WithLevelData(Level(4, 30, {{"r", "Bo"}})).WithGridModel(model).WithGridView(view);
    EXPECT_THROW(builder.Build(), std::invalid_argument);
    EXPECT_TRUE(view->Calls.empty());
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LevelBuilderGoalsTest, GoalKeysInScanOrderWithLayersFolded) {
    const auto model = Testing::MakeBoard(R"(
        v   s  ice1 bo
        r   v2 ice  v
        tnt r  ice  g)");
    // The scan starts at the bottom left: ice, then v2, and only in the top row s and bo. Layers
    // fold into one key, so ice, ice and ice1 count as Ice1×3, and v2, v and v as Vase1×3.
    const Core::GoalMap goals = LevelBuilder::InferGoals(model);
    // Copying to a vector makes the order of the keys part of the comparison.
    const std::vector<std::pair<CellType, int>> entries(goals.begin(), goals.end());
    EXPECT_EQ(entries, (std::vector<std::pair<CellType, int>>{
                           {CellType::Ice1, 3}, {CellType::Vase1, 3}, {CellType::Stone, 1}, {CellType::Box, 1}}));
    EXPECT_EQ(LevelBuilder::GoalSummary(goals), "Ice1×3, Vase1×3, Stone×1, Box×1");
    EXPECT_EQ(LevelBuilder::GoalSummary({}), "none");
}

}  // namespace
}  // namespace Match3::Grid
