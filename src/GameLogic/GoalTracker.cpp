// Subscriptions and registration of the goal tracker.
#include "GameLogic/GoalTracker.h"

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"

namespace Match3::GameLogic {

// Gives the tally a callback that registers this component as a service, and connects the tally to
// the bus while enabled.
GoalTracker::GoalTracker() : _tally([this] { Core::ServiceLocator::Register<GoalTracker>(Self<GoalTracker>()); }) {}

// Events go straight to the tally, not through this component.
void GoalTracker::OnEnable() {
    _subscriptions.Add(Core::EventBus::Subscribe<Core::GoalCountsEvent>(&_tally, &GoalTally::OnGoalCounts));
    _subscriptions.Add(Core::EventBus::Subscribe<Core::TileClearedEvent>(&_tally, &GoalTally::OnTileCleared));
}

void GoalTracker::OnDisable() { _subscriptions.Reset(); }

}  // namespace Match3::GameLogic
