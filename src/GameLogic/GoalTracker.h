// Level-scene component that keeps the goal tally: listens for the goal counts and cleared obstacles
// while enabled and registers itself as a service when the goals arrive.
#pragma once

#include "Core/EventBus.h"
#include "GameLogic/GoalTally.h"
#include "Platform/Scene/Component.h"

namespace Match3::GameLogic {

class GoalTracker : public Platform::Component {
public:
    GoalTracker();

    bool IsGoalMet() const { return _tally.IsGoalMet(); }
    const Core::GoalMap& Remaining() const { return _tally.Remaining(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GoalTally _tally;
    Core::Subscriptions _subscriptions;
};

}  // namespace Match3::GameLogic
