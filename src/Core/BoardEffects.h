// The power-up effects the turn engine waits on, found in the service registry under these interface
// types at the moment of use; without a registered one the turn goes on at once.
#pragma once

#include <functional>
#include <vector>

#include "Core/BoardView.h"
#include "Core/Events.h"
#include "Grid/CellPos.h"

namespace Match3::Core {

class IBoardEffects {
public:
    virtual ~IBoardEffects() = default;
    // Completes after the beams have played, also when the effect's pictures are missing.
    virtual ViewTween PlayRocketBeams(const std::vector<RocketFiredEvent>& beams) = 0;
    // Completes after the rings have played, also when the effect's pictures are missing.
    virtual ViewTween PlayTNTRings(const std::vector<Grid::CellPos>& positions) = 0;
};

class IHighlightEffects {
public:
    virtual ~IHighlightEffects() = default;
    // Calls onEachHighlight (when set) once per cell, in list order, at the moment that cell is
    // highlighted; completes after the last highlight.
    virtual ViewTween PlayHighlightSequence(const std::vector<Grid::CellPos>& cells,
                                            std::function<void(Grid::CellPos)> onEachHighlight) = 0;
};

}  // namespace Match3::Core
