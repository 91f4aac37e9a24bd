// Goal counting.
#include "GameLogic/GoalTally.h"

#include <algorithm>
#include <string>

#include "Core/EventBus.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {

// Starts a new count and replaces whatever was left of the previous one, including the met flag.
void GoalTally::OnGoalCounts(const Core::GoalCountsEvent& evt) {
    _remaining = evt.Counts;
    // A level without goals counts as met from the start, since no cleared tile could ever
    // complete it.
    _isGoalMet = _remaining.empty();
    if (_registerSelf) _registerSelf();
    Core::EventBus::Publish(Core::GoalUpdatedEvent{_remaining});

    std::string counts;
    for (const auto& [type, count] : _remaining) {
        if (!counts.empty()) counts += ", ";
        counts += std::string(Grid::ToString(type)) + "\u00D7" + std::to_string(count);
    }
    Platform::Log::Info(std::string("[GoalTracker] Goals initialised. IsGoalMet=") + (_isGoalMet ? "True" : "False") +
                        ". Counts: " + counts);
}

void GoalTally::OnTileCleared(const Core::TileClearedEvent& evt) {
    // Find gives a pointer into the live map, so the subtraction below changes the stored goal
    // directly.
    auto* remaining = _remaining.Find(evt.ObstacleType);
    if (remaining == nullptr) return;
    *remaining = std::max(*remaining - 1, 0);
    const auto left = *remaining;  // read before publishing: the map is only ever changed here
    // The event carries a copy of the whole map: built only when someone takes it.
    if (Core::EventBus::Wanted<Core::GoalUpdatedEvent>()) Core::EventBus::Publish(Core::GoalUpdatedEvent{_remaining});
    if (Platform::Log::Wants(Platform::LogLevel::Info)) {
        Platform::Log::Info("[GoalTracker] " + std::string(Grid::ToString(evt.ObstacleType)) +
                            " cleared. Remaining: " + std::to_string(left));
    }

    // Every goal has to be at 0: with one at 0 and another at 2 the flag stays unset, and it turns
    // true on the clear that brings the last one down. After that only new goal counts can reset
    // it.
    const bool allDone =
        std::all_of(_remaining.begin(), _remaining.end(), [](const auto& entry) { return entry.second == 0; });
    if (allDone) {
        _isGoalMet = true;
        Platform::Log::Info("[GoalTracker] All goals met!");
    }
}

}  // namespace Match3::GameLogic
