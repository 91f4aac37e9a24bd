// Finds every match on the board: connected same-colour cubes holding a run of three or a 2x2 square,
// each with its shape, the power-up it earns and the cell that receives it.
#pragma once

#include <optional>
#include <vector>

#include "GameLogic/MatchGroup.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class MatchFinder {
public:
    // swapTo / swapFrom: the cells of the player's swap, given only for the check right after it;
    // they win the spawn cell when they lie in a group. The model is not changed.
    std::vector<MatchGroup> FindAllMatches(const Grid::GridModel& model,
                                           std::optional<Grid::CellPos> swapTo = std::nullopt,
                                           std::optional<Grid::CellPos> swapFrom = std::nullopt) const;
};

}  // namespace Match3::GameLogic
