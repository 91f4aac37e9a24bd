// The moves left in a level: set when the level is ready, consumed by turns, topped up by a
// bought continue, each change announced. Plain rules; MoveCounter puts them in the scene.
#pragma once

#include <cstdint>
#include <functional>

#include "Core/Events.h"

namespace Match3::GameLogic {

class MoveTally {
public:
    // registerSelf runs once the count is set and before it is announced.
    explicit MoveTally(std::function<void()> registerSelf = {}) : _registerSelf(std::move(registerSelf)) {}

    std::int32_t MovesRemaining() const { return _movesRemaining; }

    void OnLevelReady(const Core::LevelReadyEvent& evt);
    // Does nothing at all once no move is left.
    void ConsumeMove();
    // A negative amount adds nothing; the count is announced in every case.
    void AddMoves(std::int32_t amount);

private:
    void Announce() const;

    std::function<void()> _registerSelf;
    std::int32_t _movesRemaining = 0;
};

}  // namespace Match3::GameLogic
