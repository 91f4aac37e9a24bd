// Subscriptions and registration of the goal tracker.
#include "GameLogic/GoalTracker.h"

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"

namespace Match3::GameLogic {

// Self is asked for inside the callback, when goals arrive, and not while the component is still
// being constructed.
GoalTracker::GoalTracker() : _tally([this] { Core::ServiceLocator::Register<GoalTracker>(Self<GoalTracker>()); }) {}

void GoalTracker::OnEnable() {
    Core::EventBus::Subscribe<Core::GoalCountsEvent>(&_tally, &GoalTally::OnGoalCounts);
    Core::EventBus::Subscribe<Core::TileClearedEvent>(&_tally, &GoalTally::OnTileCleared);
}

void GoalTracker::OnDisable() {
    // Each call names the same object and method as its Subscribe, so the two lists have to be
    // changed together.
    Core::EventBus::Unsubscribe<Core::GoalCountsEvent>(&_tally, &GoalTally::OnGoalCounts);
    Core::EventBus::Unsubscribe<Core::TileClearedEvent>(&_tally, &GoalTally::OnTileCleared);
}

}  // namespace Match3::GameLogic
