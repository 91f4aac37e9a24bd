// Swap rules: whether two cells are neighbours and whether exchanging them would form a match,
// judged on the board as it would be after the exchange, without changing the model.
#pragma once

#include "Grid/Cell.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class SwapValidator {
public:
    // One step apart horizontally or vertically; diagonal neighbours and a cell with itself are not.
    bool IsAdjacent(Grid::CellPos a, Grid::CellPos b) const;
    // A line of three or a 2x2 square of cubes through a or b after exchanging them. Both positions
    // must lie on the board.
    bool WouldProduceMatch(const Grid::GridModel& model, Grid::CellPos a, Grid::CellPos b) const;

private:
    // The board reads `hypothetical` at pos and `swapPosCell` at swapPos, every other cell as stored.
    static bool HasMatchAt(const Grid::GridModel& model, Grid::CellPos pos, const Grid::Cell& hypothetical,
                           Grid::CellPos swapPos, const Grid::Cell& swapPosCell);
};

}  // namespace Match3::GameLogic
