// Showing what the rules did: match groups and obstacle hits become view calls, events and log lines
// in the exact order the rules made them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "GameLogic/Rules/ObstacleSystem.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "PowerUps/PowerUpSpawner.h"
#include "Support/BoardPicture.h"
#include "Support/RecordingBoardView.h"
#include "Support/TestSupport.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

// Writes the events into the view's call log so one list shows the interleaving.
struct EventRecorder {
    // Has to point at the fixture's view before the handlers are subscribed, since both
    // dereference it unchecked.
    Testing::RecordingBoardView* view = nullptr;
    void OnPopped(Core::TilePoppedEvent e) {
        // CellPos prints column first while the view's own calls print row first, so row 0, column
        // 1 reads "ClearCell(0,1)" and then "Popped Red (1, 0)".
        view->Record("Popped " + std::string(Grid::ToString(e.Type)) + " " + e.GridPos.ToString());
    }
    void OnCreated(Core::PowerUpCreatedEvent e) {
        // std::to_string writes floats with six decimals, which is why the expected texts spell 12
        // as "12.000000".
        view->Record("Created " + std::string(Grid::ToString(e.Type)) + " at " + std::to_string(e.WorldPos.x) + "," +
                     std::to_string(e.WorldPos.y) + "," + std::to_string(e.WorldPos.z));
    }
};

// The event bus is static and outlives each test, so it is cleared on both ends. Rules edit the
// model through a BoardEdit, the presenter replays the recorded changes on the view, and the
// recorder adds the resulting events to the same call list.
class BoardPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops handlers an earlier test may have left behind, which would otherwise be called
        // with dangling receivers.
        Core::EventBus::Clear();
        recorder.view = &view;
        subscriptions.Add(Core::EventBus::Subscribe<Core::TilePoppedEvent>(&recorder, &EventRecorder::OnPopped));
        subscriptions.Add(Core::EventBus::Subscribe<Core::PowerUpCreatedEvent>(&recorder, &EventRecorder::OnCreated));
        // Origin and cell size are distinct, non-zero values so that a swapped axis or a forgotten
        // origin changes the expected positions: column c lies at x = 10 + 2c, row r at y = 20 +
        // 2r.
        view.Origin = {10.0f, 20.0f, 5.0f};
        view.CellSize = 2.0f;
    }
    void TearDown() override { Core::EventBus::Clear(); }

    MatchGroup OnlyGroup(const Grid::GridModel& model) {
        const auto groups = MatchFinder().FindAllMatches(model);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the next line therefore still has to guard front() against an empty list.
        EXPECT_EQ(groups.size(), 1u);
        return groups.empty() ? MatchGroup{} : groups.front();
    }
    // Applies the group to the model and shows it; the emptied positions.
    std::vector<CellPos> Apply(const MatchGroup& group, Grid::GridModel& model) {
        BoardEdit board(model);
        std::vector<CellPos> emptied;
        PowerUps::PowerUpSpawner().ProcessMatchGroup(group, board, emptied);
        // The presenter runs after the spawner has finished, so it works from the recorded changes
        // and not from the model as it was before the match.
        BoardPresenter::Show(board.Changes(), view);
        return emptied;
    }

    Testing::RecordingBoardView view;
    EventRecorder recorder;
    // Declared last and so destroyed first: the subscriptions go before the recorder and the view
    // they lead to.
    Core::Subscriptions subscriptions;
};

TEST_F(BoardPresenterTest, LineOfThreeClearsEveryCellAndPopsInOrder) {
    auto model = Testing::MakeBoard(R"(
        g b y
        r r r)");
    view.BuildView(model);
    // Whatever building the view recorded is dropped, because the whole call list is compared
    // below.
    view.Calls.clear();
    const auto result = Apply(OnlyGroup(model), model);

    const std::vector<std::string> expected = {
        "ClearCell(0,0)", "Popped Red (0, 0)", "ClearCell(0,1)", "Popped Red (1, 0)",
        "ClearCell(0,2)", "Popped Red (2, 0)"};
    EXPECT_EQ(view.Calls, expected);
    // Positions are column first: the matched bottom row is {0, 0}, {1, 0}, {2, 0}.
    EXPECT_EQ(result, (std::vector<CellPos>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture("g b y\n. . ."));
}

TEST_F(BoardPresenterTest, PowerUpGroupMergesTowardSpawnCellThenCreatesThePowerUp) {
    auto model = Testing::MakeBoard(R"(
        y g y g
        b b b b)");
    view.BuildView(model);
    view.Calls.clear();
    auto group = OnlyGroup(model);
    // The expected calls below are all written for this spawn cell, so a different one ends the
    // test here. In the line of four it is the second cell, column 1.
    ASSERT_EQ(group.PowerUpSpawnCell, (CellPos{1, 0}));
    // A copy taken before Apply, since the spawner overwrites this cell.
    const auto cube = model.GetCell(0, 1);
    const auto result = Apply(group, model);

    // Spawn cell (col 1, row 0): origin + 2 x (1, 0) = (12, 20, 5).
    const std::vector<std::string> expected = {
        "MergeCell(0,0)->(12,20,5)", "Popped Blue (0, 0)",
        "MergeCell(0,2)->(12,20,5)", "Popped Blue (2, 0)",
        "MergeCell(0,3)->(12,20,5)", "Popped Blue (3, 0)",
        "GetTileView(0,1)",          "UpdateVisual(0,1) HorizontalRocket",
        "AnimateCreation(0,1)",      "Created HorizontalRocket at 12.000000,20.000000,5.000000"};
    EXPECT_EQ(view.Calls, expected);
    // The spawn cell is missing from the emptied positions because the rocket fills it at once;
    // reporting {1, 0} would call a cell empty that is not.
    EXPECT_EQ(result, (std::vector<CellPos>{{0, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture("y g y g\n. hro . ."));
    EXPECT_NE(model.GetCell(0, 1), cube) << "the power-up is a new cell";
    // -1 is the colour index of cells that are not cubes; keeping blue's 2 would leave the rocket
    // with a colour.
    EXPECT_EQ(model.GetCell(0, 1).ColorIndex, -1);
}

TEST_F(BoardPresenterTest, SpawnCellWithoutTileStillGetsThePowerUpAndTheEvent) {
    auto model = Testing::MakeBoard(R"(
        y y r
        y y g)");
    // No BuildView: the view has no tiles at all.
    auto group = OnlyGroup(model);
    // A two by two square makes a Lightning, where the line of four above made a rocket.
    ASSERT_EQ(group.PowerUpToSpawn, CellType::Lightning);
    const auto result = Apply(group, model);

    EXPECT_EQ(result.size(), 3u);
    // The position comes from the view's layout and not from a tile: column 0, row 0 is the origin
    // itself, (10, 20, 5).
    EXPECT_EQ(view.Calls.back(), "Created Lightning at 10.000000,20.000000,5.000000");
    // The lookup stands directly before the event, so with no tile found neither UpdateVisual nor
    // AnimateCreation is called in between.
    EXPECT_EQ(view.Calls[view.Calls.size() - 2], "GetTileView(0,0)");
    EXPECT_EQ(model.GetCell(0, 0).Type, CellType::Lightning);
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture(". . r\nzap . g"));
}

// Looks at view, model and log from inside the event handler, the one moment at which the order
// "view call, event, log line" can be told apart from any other.
struct ClearedProbe {
    Grid::GridModel* model = nullptr;
    Testing::RecordingBoardView* view = nullptr;
    Testing::LogCapture* log = nullptr;
    int seen = 0;
    void OnCleared(Core::TileClearedEvent evt) {
        // Counted so that the test can tell that the handler ran; without an event the
        // expectations here would never be checked.
        ++seen;
        EXPECT_EQ(view->Calls.back(), "ClearCell(0,1)") << "the tile goes first";
        // GetCell takes row then column, so y goes first. The model is already empty when the
        // event arrives.
        EXPECT_TRUE(model->GetCell(evt.GridPos.y, evt.GridPos.x).IsEmpty());
        EXPECT_FALSE(log->Contains("Box cleared")) << "the log line comes after the event";
    }
};

TEST_F(BoardPresenterTest, ObstacleHitsShowTheStageThenAnnounceThenLog) {
    Testing::LogCapture log;
    auto model = Testing::MakeBoard("v bo ice v2 ice1 s");
    view.BuildView(model);
    view.Calls.clear();
    // Holds addresses of locals, so it must not be called after they are gone; the subscription is
    // declared later and is destroyed earlier.
    ClearedProbe probe{&model, &view, &log};
    auto cleared = Core::EventBus::Subscribe<Core::TileClearedEvent>(&probe, &ClearedProbe::OnCleared);

    BoardEdit board(model);
    ObstacleSystem().HitObstacle({1, 0}, board);
    // Taking the changes leaves the board without them; otherwise the second Show below would
    // clear the box at column 1 again.
    BoardPresenter::Show(board.TakeChanges(), view);
    EXPECT_EQ(probe.seen, 1);
    // The probe expects "ClearCell(0,1)" as the last call, which would be wrong for the obstacles
    // cleared in the second round.
    cleared.Reset();

    view.Calls.clear();
    // Column 1 is left out because its box is already gone. The hits run from left to right, and
    // the expected calls follow that order.
    for (const int col : {0, 2, 3, 4, 5}) ObstacleSystem().HitObstacle({col, 0}, board);
    BoardPresenter::Show(board.Changes(), view);
    // An obstacle with a stage left is redrawn (Vase1 to Vase2, Ice2 to Ice1), one on its last
    // stage is cleared. Redrawing first looks up the tile, clearing does not.
    EXPECT_EQ(view.Calls, (std::vector<std::string>{"GetTileView(0,0)", "UpdateVisual(0,0) Vase2",
                                                    "GetTileView(0,2)", "UpdateVisual(0,2) Ice1", "ClearCell(0,3)",
                                                    "ClearCell(0,4)", "ClearCell(0,5)"}));
    // The capture spans both rounds, so the box line comes first. Neither ice hit writes a line,
    // and the log gives the column before the row.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[ObstacleSystem] Box cleared at (1,0).", "[ObstacleSystem] Vase cracked at (0,0).",
                               "[ObstacleSystem] Vase cleared at (3,0).", "[ObstacleSystem] Stone cleared at (5,0)."}));
}

}  // namespace
}  // namespace Match3::GameLogic
