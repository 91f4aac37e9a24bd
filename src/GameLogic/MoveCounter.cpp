// Subscription and registration of the move counter.
#include "GameLogic/MoveCounter.h"

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"

namespace Match3::GameLogic {

// The lambda runs when the tally handles a level-ready event, not here, so constructing the
// counter registers nothing.
MoveCounter::MoveCounter() : _tally([this] { Core::ServiceLocator::Register<MoveCounter>(Self<MoveCounter>()); }) {}

void MoveCounter::OnEnable() { Core::EventBus::Subscribe<Core::LevelReadyEvent>(&_tally, &MoveTally::OnLevelReady); }

void MoveCounter::OnDisable() {
    // Same object and handler as in OnEnable, so both calls name one subscription.
    Core::EventBus::Unsubscribe<Core::LevelReadyEvent>(&_tally, &MoveTally::OnLevelReady);
}

}  // namespace Match3::GameLogic
