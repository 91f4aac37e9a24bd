// Goal counting, its announcements and log lines, and the scene component around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ServiceLocator.h"
#include "GameLogic/GoalTally.h"
#include "GameLogic/GoalTracker.h"
#include "Platform/Engine/Engine.h"
#include "Support/BareSceneFixture.h"
#include "Support/TestSupport.h"

namespace Match3::GameLogic {
namespace {

using Core::GoalMap;
using Grid::CellType;

// Entries are assigned in list order, so a type given twice would keep its last count.
GoalMap Goals(std::initializer_list<std::pair<CellType, int>> entries) {
    GoalMap map;
    for (const auto& [type, count] : entries) map[type] = count;
    return map;
}

// The position is a fixed filler; the tests vary the type alone, and that decides whether a goal
// counts down.
Core::TileClearedEvent Cleared(CellType type) { return {type, {1, 2}}; }

// Keeps every announcement and what the tally reported as met at that moment.
struct UpdateRecorder {
    // May stay null; the counts are then still recorded, but metDuringUpdate is left empty.
    const GoalTally* tally = nullptr;
    std::vector<GoalMap> updates;
    std::vector<bool> metDuringUpdate;
    void OnUpdated(const Core::GoalUpdatedEvent& evt) {
        updates.push_back(evt.Remaining);
        // Runs inside the tally's own publish, so this reads the state midway through a clear, not
        // the state after it.
        if (tally != nullptr) metDuringUpdate.push_back(tally->IsGoalMet());
    }
};

// Drives the tally by direct calls, without a scene or component; the event bus carries just its
// announcements back to the recorder.
class GoalTallyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes first: handlers left by an earlier test must not hear this one, and the
        // subscription made below has to outlast the clear.
        Core::EventBus::Clear();
        recorder.tally = &tally;
        updates = Core::EventBus::Subscribe<Core::GoalUpdatedEvent>(&recorder, &UpdateRecorder::OnUpdated);
    }
    void TearDown() override { Core::EventBus::Clear(); }

    Testing::LogCapture log;
    std::vector<std::string> order;
    // The callback writes down how many announcements had already arrived when the tally asked to
    // be registered, which turns the order of the two steps into a comparable string. It reads the
    // recorder, declared after the tally, so it must not run while the fixture is still being
    // constructed.
    GoalTally tally{[this] { order.push_back("register with " + std::to_string(recorder.updates.size()) + " updates"); }};
    UpdateRecorder recorder;
    // Declared after the recorder, so it is destroyed before the object its handler points to.
    Core::Subscription updates;
};

TEST_F(GoalTallyTest, TwoBoxesCountDownToMet) {
    tally.OnGoalCounts({Goals({{CellType::Box, 2}})});
    EXPECT_FALSE(tally.IsGoalMet());
    tally.OnTileCleared(Cleared(CellType::Box));
    EXPECT_FALSE(tally.IsGoalMet());
    tally.OnTileCleared(Cleared(CellType::Box));

    EXPECT_TRUE(tally.IsGoalMet());
    // Three announcements for two clears: the starting count of 2 is published as well, then 1,
    // then 0.
    EXPECT_EQ(recorder.updates, (std::vector<GoalMap>{Goals({{CellType::Box, 2}}), Goals({{CellType::Box, 1}}),
                                                      Goals({{CellType::Box, 0}})}));
    // The announcement goes out before the clear that finishes the goal marks it met.
    EXPECT_EQ(recorder.metDuringUpdate, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(order, std::vector<std::string>{"register with 0 updates"}) << "registered before the first announcement";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[GoalTracker] Goals initialised. IsGoalMet=False. Counts: Box\u00D72",
                               "[GoalTracker] Box cleared. Remaining: 1",
                               "[GoalTracker] Box cleared. Remaining: 0",
                               "[GoalTracker] All goals met!",
                           }));
}

// The surplus clear is still announced and logged, yet the count never goes to -1.
TEST_F(GoalTallyTest, ClearsBeyondAFinishedGoalStayAtZeroAndRepeatTheLine) {
    tally.OnGoalCounts({Goals({{CellType::Box, 1}})});
    tally.OnTileCleared(Cleared(CellType::Box));
    tally.OnTileCleared(Cleared(CellType::Box));
    EXPECT_EQ(tally.Remaining(), Goals({{CellType::Box, 0}}));
    EXPECT_EQ(recorder.updates.size(), 3u);
    // The updates carry 1, 0 and 0. The second still saw the goal unmet, because the flag is set
    // after the publish; the third finds it already set.
    EXPECT_EQ(recorder.metDuringUpdate.back(), true);
    EXPECT_EQ(log.Lines().back(), "[GoalTracker] All goals met!");
    // Three lines up to the finished goal (initialised, cleared, all met), then the last two again
    // for the surplus clear.
    EXPECT_EQ(log.Lines().size(), 5u);
}

TEST_F(GoalTallyTest, ObstaclesThatAreNotGoalsChangeNothing) {
    tally.OnGoalCounts({Goals({{CellType::Box, 2}})});
    // The initial counts were announced and logged too, so both baselines are taken after them.
    recorder.updates.clear();
    const auto lines = log.Lines().size();
    // Vase2 and Ice2 are tried beside an unrelated obstacle and a cube; types absent from the map
    // must not be added to it either, which the final comparison of the whole map checks.
    for (const CellType type : {CellType::Stone, CellType::Vase2, CellType::Ice2, CellType::Red}) {
        tally.OnTileCleared(Cleared(type));
    }
    EXPECT_TRUE(recorder.updates.empty());
    EXPECT_EQ(log.Lines().size(), lines);
    EXPECT_EQ(tally.Remaining(), Goals({{CellType::Box, 2}}));
}

// Box reaches 0 while Vase1 is still at 1, so one finished goal is not enough.
TEST_F(GoalTallyTest, EveryGoalMustReachZero) {
    tally.OnGoalCounts({Goals({{CellType::Box, 1}, {CellType::Vase1, 1}})});
    EXPECT_EQ(log.Lines().back(), "[GoalTracker] Goals initialised. IsGoalMet=False. Counts: Box\u00D71, Vase1\u00D71");
    tally.OnTileCleared(Cleared(CellType::Box));
    EXPECT_FALSE(tally.IsGoalMet());
    tally.OnTileCleared(Cleared(CellType::Vase1));
    EXPECT_TRUE(tally.IsGoalMet());
}

TEST_F(GoalTallyTest, NewCountsReplaceTheOldOnes) {
    tally.OnGoalCounts({});
    EXPECT_TRUE(tally.IsGoalMet()) << "a level without goals is met at once";
    EXPECT_EQ(log.Lines().back(), "[GoalTracker] Goals initialised. IsGoalMet=True. Counts: ");

    // A second set of counts must take the met state back to false and leave no old keys behind.
    tally.OnGoalCounts({Goals({{CellType::Ice1, 3}, {CellType::Stone, 1}})});
    EXPECT_FALSE(tally.IsGoalMet());
    ASSERT_EQ(tally.Remaining().size(), 2u);
    EXPECT_EQ(tally.Remaining().begin()->first, CellType::Ice1) << "keys keep the order they arrived in";
    // The registration callback runs again with each new set of counts, not just the first time.
    EXPECT_EQ(order.size(), 2u);
}

// The component: subscribes while enabled, registers when the goals arrive, dies visibly.
class GoalTrackerComponentTest : public Testing::BareSceneFixture {};

// A HUD-like listener that looks the tracker up while the goals are announced.
struct LookupOnUpdate {
    // One entry per announcement, true if the lookup succeeded at that moment; a lookup after the
    // publish could not show whether registration came first.
    std::vector<bool> found;
    void OnUpdated(const Core::GoalUpdatedEvent&) {
        found.push_back(Core::ServiceLocator::FindAlive<GoalTracker>() != nullptr);
    }
};

TEST_F(GoalTrackerComponentTest, RegistersWhenGoalsArriveAndListensOnlyWhileEnabled) {
    auto object = engine.ActiveScene().CreateObject("GoalTracker");
    auto tracker = object->AddComponent<GoalTracker>();
    LookupOnUpdate hud;
    const auto updates = Core::EventBus::Subscribe<Core::GoalUpdatedEvent>(&hud, &LookupOnUpdate::OnUpdated);
    EXPECT_EQ(Core::ServiceLocator::FindAlive<GoalTracker>(), nullptr) << "not before the goals arrive";

    Core::EventBus::Publish(Core::GoalCountsEvent{Goals({{CellType::Box, 2}})});
    EXPECT_EQ(Core::ServiceLocator::FindAlive<GoalTracker>(), tracker);
    // Exactly one announcement, and the tracker could already be found while it was being handled.
    EXPECT_EQ(hud.found, std::vector<bool>{true});

    tracker->SetEnabled(false);
    Core::EventBus::Publish(Cleared(CellType::Box));
    EXPECT_EQ(tracker->Remaining(), Goals({{CellType::Box, 2}})) << "disabled: not listening";

    tracker->SetEnabled(true);
    // Going from 2 to 1 also rules out a doubled subscription, which would have taken the count to
    // 0.
    Core::EventBus::Publish(Cleared(CellType::Box));
    EXPECT_EQ(tracker->Remaining(), Goals({{CellType::Box, 1}})) << "enabled again: one subscription, one count";

    object->Destroy();
    // The handlers are counted after one engine step, so that the destruction has been carried out
    // by then.
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::TileClearedEvent>(), 0u);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::GoalCountsEvent>(), 0u);
    // The test's own reference kept the component's memory alive until here, so the zero handler
    // counts above come from the destruction and not from the last reference going away.
    tracker.reset();
    EXPECT_EQ(Core::ServiceLocator::FindAlive<GoalTracker>(), nullptr) << "a dead tracker is never handed out";
}

}  // namespace
}  // namespace Match3::GameLogic
