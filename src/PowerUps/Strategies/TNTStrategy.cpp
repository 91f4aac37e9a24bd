// TNT clears a square around itself; the board's edges cut it.
#include "PowerUps/Strategies/TNTStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void TNTStrategy::AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                      std::vector<Grid::CellPos>& out) const {
    AffectedCells cells(model, out);
    cells.AddSquare(origin, _radius);
}

}  // namespace Match3::PowerUps::Strategies
