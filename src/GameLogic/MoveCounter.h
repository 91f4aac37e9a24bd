// Level-scene component that keeps the move tally: takes the move count from the level when it is
// ready, registers itself as a service then, and lets the turn engine consume and add moves.
#pragma once

#include <cstdint>

#include "Core/EventBus.h"
#include "GameLogic/MoveTally.h"
#include "Platform/Scene/Component.h"

namespace Match3::GameLogic {

class MoveCounter : public Platform::Component {
public:
    MoveCounter();

    std::int32_t MovesRemaining() const { return _tally.MovesRemaining(); }
    void ConsumeMove() { _tally.ConsumeMove(); }
    void AddMoves(std::int32_t amount) { _tally.AddMoves(amount); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MoveTally _tally;
    Core::Subscription _ready;
};

}  // namespace Match3::GameLogic
