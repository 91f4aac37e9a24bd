// Obstacle stages, the order of view / model / event / log, and the one-hit-per-call adjacency rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "GameLogic/ObstacleSystem.h"
#include "Support/BoardPicture.h"
#include "Support/RecordingBoardView.h"
#include "Support/TestSupport.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

struct ClearedRecorder {
    std::vector<Core::TileClearedEvent> events;
    // Events are kept in the order they arrive, which lets the tests check the order of hits as
    // well as their number.
    void OnCleared(Core::TileClearedEvent evt) { events.push_back(evt); }
};

class ObstacleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before subscribing, otherwise the recorder's own handler would be lost
        // and each event list would stay empty.
        Core::EventBus::Clear();
        Core::EventBus::Subscribe<Core::TileClearedEvent>(&recorder, &ClearedRecorder::OnCleared);
    }
    void TearDown() override { Core::EventBus::Clear(); }

    ClearedRecorder recorder;
    Testing::LogCapture log;
    Testing::RecordingBoardView view;
    ObstacleSystem obstacles;
};

// One row of the table: the board code placed in the cell, and everything a single hit on it
// should leave behind.
struct HitCase {
    const char* code;
    CellType after;
    bool tileCleared;  // else redrawn (when changed) or untouched
    // Types as the event reports them, which may differ from the cell's own: a cracked vase (v2)
    // is reported as Vase1, the type that the goals count.
    std::vector<CellType> events;
    std::vector<std::string> logLines;
};

TEST_F(ObstacleSystemTest, OneHitPerTypeAtColumnThreeRowOne) {
    const std::vector<HitCase> cases = {
        {"bo", CellType::Empty, true, {CellType::Box}, {"[ObstacleSystem] Box cleared at (3,1)."}},
        {"s", CellType::Empty, true, {CellType::Stone}, {"[ObstacleSystem] Stone cleared at (3,1)."}},
        {"v", CellType::Vase2, false, {}, {"[ObstacleSystem] Vase cracked at (3,1)."}},
        {"v2", CellType::Empty, true, {CellType::Vase1}, {"[ObstacleSystem] Vase cleared at (3,1)."}},
        {"ice", CellType::Ice1, false, {}, {}},
        {"ice1", CellType::Empty, true, {CellType::Ice1}, {}},
        {"r", CellType::Red, false, {}, {}},
        {"hro", CellType::HorizontalRocket, false, {}, {}},
        {".", CellType::Empty, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        recorder.events.clear();
        // The last line of a picture is row 0, so the tested code lands in row 1, column 3, with
        // red cubes beside and below it.
        auto model = MakeBoard(std::string("r r r ") + c.code + "\n r r r r");
        view.BuildView(model);
        // Calls are matched from the front of the list further down, so whatever building the view
        // recorded must not remain.
        view.Calls.clear();
        // Keeps hold of the original cell object, so that a cube, rocket or empty cell can be
        // shown to be the same object afterwards and not an equal replacement.
        const auto before = model.GetCell(1, 3);
        // The log runs on through all the cases, so only lines added after this mark belong to the
        // current one.
        const std::size_t logBefore = log.Lines().size();

        // Positions are written column first, {3, 1}, while GetCell and the view's calls take the
        // row first, (1, 3).
        obstacles.HitObstacle({3, 1}, model, view);

        EXPECT_EQ(model.GetCell(1, 3)->Type, c.after);
        if (c.after == before->Type) {
            EXPECT_EQ(model.GetCell(1, 3), before) << "an untouched cell keeps its object";
        }
        std::vector<CellType> types;
        for (const auto& e : recorder.events) {
            types.push_back(e.ObstacleType);
            EXPECT_EQ(e.GridPos, (CellPos{3, 1}));
        }
        EXPECT_EQ(types, c.events);
        EXPECT_EQ(std::vector<std::string>(log.Lines().begin() + static_cast<long>(logBefore), log.Lines().end()),
                  c.logLines);
        // The clear has to be the very first call to the view, not just one among others.
        const bool cleared = !view.Calls.empty() && view.Calls.front() == "ClearCell(1,3)";
        EXPECT_EQ(cleared, c.tileCleared);
        const bool redrawn = std::find(view.Calls.begin(), view.Calls.end(),
                                       "UpdateVisual(1,3) " + std::string(Grid::ToString(c.after))) != view.Calls.end();
        // A redraw is expected only when the cell changed but survived, as with v to v2 and ice to
        // ice1. A cleared cell and an untouched one must not be redrawn.
        EXPECT_EQ(redrawn, !c.tileCleared && c.after != before->Type);
        // Nothing else on the board moves.
        EXPECT_EQ(model.GetCell(0, 3)->Type, CellType::Red);
    }
}

// Runs its checks inside the event handler, the one moment that lies between the model change and
// the log line. The pointers must be set before the event is published.
struct OrderProbe {
    Grid::GridModel* model = nullptr;
    Testing::RecordingBoardView* view = nullptr;
    Testing::LogCapture* log = nullptr;
    bool checked = false;
    void OnCleared(Core::TileClearedEvent evt) {
        // Without this flag the test would pass unnoticed if the event never came, since none of
        // the checks below would run.
        checked = true;
        EXPECT_EQ(view->Calls.back(), "ClearCell(0,1)") << "the tile goes first";
        EXPECT_TRUE(model->GetCell(evt.GridPos.y, evt.GridPos.x)->IsEmpty()) << "then the model";
        EXPECT_FALSE(log->Contains("Box cleared")) << "the log line comes after the event";
    }
};

// Sees the model as it is when the tile is asked to go.
struct ModelWatchingView : Testing::RecordingBoardView {
    Grid::GridModel* model = nullptr;
    std::vector<CellType> typeAtClear;
    void ClearCell(int row, int col) override {
        // The type is read before the call is passed on to the base class, which still has to
        // record it and drop the tile for HasTile to answer correctly.
        typeAtClear.push_back(model->GetCell(row, col)->Type);
        RecordingBoardView::ClearCell(row, col);
    }
};

TEST_F(ObstacleSystemTest, ClearingGoesViewThenModelThenEventThenLog) {
    auto model = MakeBoard("r bo r");
    ModelWatchingView watching;
    watching.model = &model;
    watching.BuildView(model);
    OrderProbe probe{&model, &watching, &log};
    Core::EventBus::Subscribe<Core::TileClearedEvent>(&probe, &OrderProbe::OnCleared);

    obstacles.HitObstacle({1, 0}, model, watching);

    EXPECT_TRUE(probe.checked);
    EXPECT_EQ(watching.typeAtClear, std::vector<CellType>{CellType::Box}) << "the view is told before the model changes";
    EXPECT_TRUE(log.Contains("[ObstacleSystem] Box cleared at (1,0)."));
    EXPECT_FALSE(watching.HasTile(0, 1));
}

// The board is a single cell, so column 1 is already outside it. A direct hit there throws,
// whereas ProcessAdjacentObstacles skips neighbours that lie off the board.
TEST_F(ObstacleSystemTest, HitOffTheBoardIsAnError) {
    auto model = MakeBoard("bo");
    EXPECT_THROW(obstacles.HitObstacle({1, 0}, model, view), std::out_of_range);
}

// Positions are column first, and both pictures have row 0 as their last line.
struct AdjacentCase {
    const char* name;
    const char* board;
    std::vector<CellPos> cleared;
    const char* after;
    std::vector<CellType> events;
};

// The vase at (0,0) touches two cleared cells, (0,1) above and (1,0) to its right, yet takes one
// hit and becomes v2. In the case with every kind, the events arrive as above, left, right; the
// stone below is not affected by neighbouring clears and sends none.
TEST_F(ObstacleSystemTest, AdjacentClearsHitEachObstacleOncePerCall) {
    // The cleared positions are already empty, as PowerUpSpawner leaves them.
    const std::vector<AdjacentCase> cases = {
        {"box over the middle of a three", R"(
            g  bo g
            .  .  .)",
         {{0, 0}, {1, 0}, {2, 0}}, R"(
            g  .  g
            .  .  .)",
         {CellType::Box}},
        {"vase touched twice only cracks", R"(
            .  .  g
            v  .  g)",
         {{0, 1}, {1, 1}, {1, 0}}, R"(
            .  .  g
            v2 .  g)",
         {}},
        {"ice loses one layer, stone stays", R"(
            s   .  ice
            g   .  g)",
         {{1, 1}, {1, 0}}, R"(
            s   .  ice1
            g   .  g)",
         {}},
        {"every kind around one cleared cell", R"(
            r  v2  r
            bo .   ice1
            r  s   r)",
         {{1, 1}}, R"(
            r  .   r
            .  .   .
            r  s   r)",
         {CellType::Vase1, CellType::Box, CellType::Ice1}},
        {"corner looks only at neighbours on the board", R"(
            bo r
            .  bo)",
         {{0, 0}}, R"(
            .  r
            .  .)",
         {CellType::Box, CellType::Box}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        auto model = MakeBoard(c.board);
        view.BuildView(model);

        obstacles.ProcessAdjacentObstacles(c.cleared, model, view);

        // Comparing the whole board also shows that cubes and stones next to a cleared cell stayed
        // as they were.
        EXPECT_EQ(DrawBoard(model), NormalizePicture(c.after));
        std::vector<CellType> types;
        for (const auto& e : recorder.events) types.push_back(e.ObstacleType);
        EXPECT_EQ(types, c.events);
    }
}

// The one-hit limit holds within a single call and is not carried over to the next, so two groups
// handled by separate calls can take a vase through both stages.
TEST_F(ObstacleSystemTest, VaseBesideTwoGroupsOfOneStepIsCrackedThenCleared) {
    auto model = MakeBoard(R"(
        .  .  .
        .  v  .
        .  .  .)");
    view.BuildView(model);
    // Only (0,1) touches the vase at (1,1); (0,0) is diagonal to it and does not count. In the
    // second group likewise only (2,1) touches it.
    const std::vector<CellPos> first = {{0, 1}, {0, 0}};
    const std::vector<CellPos> second = {{2, 1}, {2, 2}};

    obstacles.ProcessAdjacentObstacles(first, model, view);
    EXPECT_EQ(model.GetCell(1, 1)->Type, CellType::Vase2);
    EXPECT_TRUE(recorder.events.empty());

    obstacles.ProcessAdjacentObstacles(second, model, view);
    EXPECT_TRUE(model.GetCell(1, 1)->IsEmpty());
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].ObstacleType, CellType::Vase1);
    EXPECT_EQ(recorder.events[0].GridPos, (CellPos{1, 1}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[ObstacleSystem] Vase cracked at (1,1).",
                                                     "[ObstacleSystem] Vase cleared at (1,1)."}));
}

TEST_F(ObstacleSystemTest, MissingTileIsSkipped) {
    auto model = MakeBoard("v ice bo");  // no BuildView: the view has no tiles
    // The three hits give v2, ice1 and an empty cell. Only the box is cleared, hence one event:
    // the model and the events go on even where the view has no tile to change.
    for (int col = 0; col < 3; ++col) obstacles.HitObstacle({col, 0}, model, view);
    EXPECT_EQ(DrawBoard(model), NormalizePicture("v2 ice1 ."));
    EXPECT_EQ(recorder.events.size(), 1u);
}

}  // namespace
}  // namespace Match3::GameLogic
