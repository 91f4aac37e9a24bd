// The level's remaining goals: set from the goal counts, counted down by cleared obstacles, with the
// announcements and log lines of each change. Plain rules; GoalTracker puts them in the scene.
#pragma once

#include <functional>

#include "Core/Events.h"

namespace Match3::GameLogic {

class GoalTally {
public:
    // registerSelf runs once the new goals are set and before they are announced, so a handler of
    // that announcement already finds the tracker in the service registry.
    explicit GoalTally(std::function<void()> registerSelf = {}) : _registerSelf(std::move(registerSelf)) {}

    bool IsGoalMet() const { return _isGoalMet; }
    // The live map, keys in the order the goals arrived.
    const Core::GoalMap& Remaining() const { return _remaining; }

    void OnGoalCounts(const Core::GoalCountsEvent& evt);
    // Obstacles that are not goals are ignored; a finished goal stays at 0.
    void OnTileCleared(const Core::TileClearedEvent& evt);

private:
    std::function<void()> _registerSelf;
    Core::GoalMap _remaining;
    bool _isGoalMet = false;
};

}  // namespace Match3::GameLogic
