// Move counting, its announcements and log lines, and the scene component around it.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ServiceLocator.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/MoveTally.h"
#include "Platform/Engine/Engine.h"
#include "Support/BareSceneFixture.h"
#include "Support/TestSupport.h"

namespace Match3::GameLogic {
namespace {

// Only the move count is filled in; the rest of the level data keeps its defaults.
Core::LevelReadyEvent LevelWithMoves(int moves) {
    Core::LevelReadyEvent evt;
    evt.Data.move_count = moves;
    return evt;
}

struct MovesRecorder {
    // Values in order of arrival, so the size doubles as the number of announcements so far.
    std::vector<int> published;
    void OnMoves(const Core::MovesChangedEvent& evt) { published.push_back(evt.Remaining); }
};

class MoveTallyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before subscribing, so that no handler from an earlier test remains and the new
        // one is kept.
        Core::EventBus::Clear();
        moves = Core::EventBus::Subscribe<Core::MovesChangedEvent>(&recorder, &MovesRecorder::OnMoves);
    }
    void TearDown() override { Core::EventBus::Clear(); }

    Testing::LogCapture log;
    MovesRecorder recorder;
    Core::Subscription moves;
    std::vector<std::size_t> publishedWhenRegistered;
    // Notes how many announcements were out at each registration; a 0 means the tally registered
    // before publishing. The recorder it reads is declared above and so already exists.
    MoveTally tally{[this] { publishedWhenRegistered.push_back(recorder.published.size()); }};
};

TEST_F(MoveTallyTest, LevelReadyThenConsumeDownToZero) {
    tally.OnLevelReady(LevelWithMoves(20));
    tally.ConsumeMove();
    EXPECT_EQ(tally.MovesRemaining(), 19);
    EXPECT_EQ(publishedWhenRegistered, std::vector<std::size_t>{0}) << "registered before the first announcement";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[MoveCounter] Initialised \u2014 20 moves.",
                                                     "[MoveCounter] Move consumed \u2014 19 remaining."}));

    // A new level replaces the 19 moves left with 1. The recorder is emptied and the log length
    // taken afterwards, because getting ready announces and logs as well.
    tally.OnLevelReady(LevelWithMoves(1));
    recorder.published.clear();
    const auto lines = log.Lines().size();
    tally.ConsumeMove();
    tally.ConsumeMove();  // at 0: nothing at all
    EXPECT_EQ(tally.MovesRemaining(), 0);
    EXPECT_EQ(recorder.published, std::vector<int>{0});
    // Two calls, but one more line: the second call finds 0 and returns without logging or
    // publishing.
    EXPECT_EQ(log.Lines().size(), lines + 1);
}

TEST_F(MoveTallyTest, AddMovesAnnouncesEveryCallWithoutLogging) {
    tally.OnLevelReady(LevelWithMoves(0));
    recorder.published.clear();
    const auto lines = log.Lines().size();
    // Starting from 0, adding 5 gives 5; -3 and 0 leave it there, but each call still publishes
    // the current count, hence 5, 5, 5.
    tally.AddMoves(5);
    tally.AddMoves(-3);
    tally.AddMoves(0);
    EXPECT_EQ(recorder.published, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(log.Lines().size(), lines);

    // 5 plus the largest 32-bit value would overflow, so the sum is held at that maximum.
    tally.AddMoves(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(tally.MovesRemaining(), std::numeric_limits<std::int32_t>::max()) << "saturates instead of overflowing";
}

class MoveCounterComponentTest : public Testing::BareSceneFixture {};

TEST_F(MoveCounterComponentTest, RegistersOnLevelReadyAndListensOnlyWhileEnabled) {
    auto object = engine.ActiveScene().CreateObject("MoveCounter");
    auto counter = object->AddComponent<MoveCounter>();
    std::shared_ptr<MoveCounter> found;
    EXPECT_FALSE(Core::ServiceLocator::TryGet(found));

    Core::EventBus::Publish(LevelWithMoves(12));
    EXPECT_EQ(Core::ServiceLocator::FindAlive<MoveCounter>(), counter);
    EXPECT_EQ(counter->MovesRemaining(), 12);
    counter->ConsumeMove();
    counter->AddMoves(5);
    // 12 from the level, less 1 consumed, plus 5 added.
    EXPECT_EQ(counter->MovesRemaining(), 16);

    counter->SetEnabled(false);
    Core::EventBus::Publish(LevelWithMoves(30));
    EXPECT_EQ(counter->MovesRemaining(), 16) << "disabled: not listening";
    counter->SetEnabled(true);
    // Exactly one handler after re-enabling: the old subscription was dropped, not joined by a
    // second.
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::LevelReadyEvent>(), 1u);

    object->Destroy();
    // One step lets the destruction take effect before the handlers are counted.
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::LevelReadyEvent>(), 0u);
    // Gives up the test's own reference, after which the lookup must return null and not a dead
    // counter.
    counter.reset();
    EXPECT_EQ(Core::ServiceLocator::FindAlive<MoveCounter>(), nullptr);
}

}  // namespace
}  // namespace Match3::GameLogic
