// Subscription and registration of the move counter.
#include "GameLogic/MoveCounter.h"

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"

namespace Match3::GameLogic {

// Gives the tally a callback that registers this component, and feeds it level-ready events while
// enabled; disabling leaves the count as it is.
MoveCounter::MoveCounter() : _tally([this] { Core::ServiceLocator::Register<MoveCounter>(Self<MoveCounter>()); }) {}

void MoveCounter::OnEnable() { _ready = Core::EventBus::Subscribe<Core::LevelReadyEvent>(&_tally, &MoveTally::OnLevelReady); }

void MoveCounter::OnDisable() { _ready.Reset(); }

}  // namespace Match3::GameLogic
