// Where the turn engine hands taps and swipes while a bought booster waits to be placed: the in-level
// store registers itself here; with nothing registered every tap and swipe is played on the board.
#pragma once

#include <memory>
#include <optional>

#include "Core/WeakSlot.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"

namespace Match3::Core {

class IBoosterPlacement {
public:
    virtual ~IBoosterPlacement() = default;
    // The booster armed for placement, if any.
    virtual std::optional<Grid::CellType> PendingBooster() const = 0;
    // The player picked a cell for the armed booster.
    virtual void PlacePurchased(Grid::CellPos cell) = 0;
};

// Register and Current come from the slot: an overlay that dies simply stops taking input.
class BoosterPlacement : public WeakSlot<IBoosterPlacement> {
public:
    // The live overlay when it has a booster armed, else null.
    static std::shared_ptr<IBoosterPlacement> Armed();
};

}  // namespace Match3::Core
