// TNT clears a square around itself; the board's edges cut it.
#include "PowerUps/Strategies/TNTStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

std::vector<Grid::CellPos> TNTStrategy::GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const {
    AffectedCells cells(model);
    cells.AddSquare(origin, _radius);
    return cells.Take();
}

}  // namespace Match3::PowerUps::Strategies
