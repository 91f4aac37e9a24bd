// Applying match groups: the exact order of view calls and events, the model afterwards, the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "GameLogic/MatchFinder.h"
#include "PowerUps/PowerUpSpawner.h"
#include "Support/BoardPicture.h"
#include "Support/RecordingBoardView.h"

namespace Match3::PowerUps {
namespace {

using Grid::CellPos;
using Grid::CellType;

// Writes the events into the view's call log so one list shows the interleaving.
struct EventRecorder {
    Testing::RecordingBoardView* view = nullptr;
    void OnPopped(Core::TilePoppedEvent e) {
        view->Record("Popped " + std::string(Grid::ToString(e.Type)) + " " + e.GridPos.ToString());
    }
    void OnCreated(Core::PowerUpCreatedEvent e) {
        view->Record("Created " + std::string(Grid::ToString(e.Type)) + " at " + std::to_string(e.WorldPos.x) + "," +
                     std::to_string(e.WorldPos.y) + "," + std::to_string(e.WorldPos.z));
    }
};

class PowerUpSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::EventBus::Clear();
        recorder.view = &view;
        Core::EventBus::Subscribe<Core::TilePoppedEvent>(&recorder, &EventRecorder::OnPopped);
        Core::EventBus::Subscribe<Core::PowerUpCreatedEvent>(&recorder, &EventRecorder::OnCreated);
        view.Origin = {10.0f, 20.0f, 5.0f};
        view.CellSize = 2.0f;
    }
    void TearDown() override { Core::EventBus::Clear(); }

    GameLogic::MatchGroup OnlyGroup(const Grid::GridModel& model) {
        const auto groups = GameLogic::MatchFinder().FindAllMatches(model);
        EXPECT_EQ(groups.size(), 1u);
        return groups.empty() ? GameLogic::MatchGroup{} : groups.front();
    }

    Testing::RecordingBoardView view;
    EventRecorder recorder;
};

TEST_F(PowerUpSpawnerTest, LineOfThreeClearsEveryCellAndPopsInOrder) {
    auto model = Testing::MakeBoard(R"(
        g b y
        r r r)");
    view.BuildView(model);
    view.Calls.clear();
    const auto result = PowerUpSpawner().ProcessMatchGroup(OnlyGroup(model), model, view);

    const std::vector<std::string> expected = {
        "ClearCell(0,0)", "Popped Red (0, 0)", "ClearCell(0,1)", "Popped Red (1, 0)",
        "ClearCell(0,2)", "Popped Red (2, 0)"};
    EXPECT_EQ(view.Calls, expected);
    EXPECT_EQ(result, (std::vector<CellPos>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture("g b y\n. . ."));
}

TEST_F(PowerUpSpawnerTest, PowerUpGroupMergesTowardSpawnCellThenCreatesThePowerUp) {
    auto model = Testing::MakeBoard(R"(
        y g y g
        b b b b)");
    view.BuildView(model);
    view.Calls.clear();
    auto group = OnlyGroup(model);
    ASSERT_EQ(group.PowerUpSpawnCell, (CellPos{1, 0}));
    const auto cube = model.GetCell(0, 1);
    const auto result = PowerUpSpawner().ProcessMatchGroup(group, model, view);

    // Spawn cell (col 1, row 0): origin + 2 x (1, 0) = (12, 20, 5).
    const std::vector<std::string> expected = {
        "MergeCell(0,0)->(12,20,5)", "Popped Blue (0, 0)",
        "MergeCell(0,2)->(12,20,5)", "Popped Blue (2, 0)",
        "MergeCell(0,3)->(12,20,5)", "Popped Blue (3, 0)",
        "GetTileView(0,1)",          "UpdateVisual(0,1) HorizontalRocket",
        "AnimateCreation(0,1)",      "Created HorizontalRocket at 12.000000,20.000000,5.000000"};
    EXPECT_EQ(view.Calls, expected);
    EXPECT_EQ(result, (std::vector<CellPos>{{0, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture("y g y g\n. hro . ."));
    EXPECT_NE(model.GetCell(0, 1), cube) << "the power-up is a new cell";
    EXPECT_EQ(model.GetCell(0, 1)->ColorIndex, -1);
}

TEST_F(PowerUpSpawnerTest, SpawnCellWithoutTileStillGetsThePowerUpAndTheEvent) {
    auto model = Testing::MakeBoard(R"(
        y y r
        y y g)");
    // No BuildView: the view has no tiles at all.
    auto group = OnlyGroup(model);
    ASSERT_EQ(group.PowerUpToSpawn, CellType::Lightning);
    const auto result = PowerUpSpawner().ProcessMatchGroup(group, model, view);

    EXPECT_EQ(result.size(), 3u);
    EXPECT_EQ(view.Calls.back(), "Created Lightning at 10.000000,20.000000,5.000000");
    EXPECT_EQ(view.Calls[view.Calls.size() - 2], "GetTileView(0,0)");
    EXPECT_EQ(model.GetCell(0, 0)->Type, CellType::Lightning);
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(". . r\nzap . g"));
}

}  // namespace
}  // namespace Match3::PowerUps
