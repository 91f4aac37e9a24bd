// Move counting.
#include "GameLogic/MoveTally.h"

#include <limits>
#include <string>

#include "Core/EventBus.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {

void MoveTally::OnLevelReady(const Core::LevelReadyEvent& evt) {
    _movesRemaining = evt.Data.move_count;
    // The callback is empty by default, and calling an empty std::function would throw.
    if (_registerSelf) _registerSelf();
    Announce();
    Platform::Log::Info("[MoveCounter] Initialised \u2014 " + std::to_string(_movesRemaining) + " moves.");
}

void MoveTally::ConsumeMove() {
    if (_movesRemaining <= 0) return;
    --_movesRemaining;
    Announce();
    // Asked first so that the message is not built when info lines are not wanted.
    if (Platform::Log::Wants(Platform::LogLevel::Info)) {
        Platform::Log::Info("[MoveCounter] Move consumed \u2014 " + std::to_string(_movesRemaining) + " remaining.");
    }
}

void MoveTally::AddMoves(std::int32_t amount) {
    if (amount > 0) {
        // Saturate rather than overflow.
        constexpr auto max = std::numeric_limits<std::int32_t>::max();
        // Compares by subtraction, which cannot overflow for a positive amount. With 2147483640
        // moves left and 10 to add, max - amount is 2147483637, so the count becomes max.
        _movesRemaining = _movesRemaining > max - amount ? max : _movesRemaining + amount;
    }
    Announce();
}

void MoveTally::Announce() const { Core::EventBus::Publish(Core::MovesChangedEvent{_movesRemaining}); }

}  // namespace Match3::GameLogic
