// TNT clears a square around itself; the board's edges cut it.
#include "PowerUps/Strategies/TNTStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void TNTStrategy::Collect(Grid::CellPos origin, const Grid::GridModel& /*model*/, AffectedCells& cells) const {
    cells.AddSquare(origin, _radius);
}

}  // namespace Match3::PowerUps::Strategies
