// A vertical rocket clears its column.
#include "PowerUps/Strategies/VerticalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void VerticalRocketStrategy::Collect(Grid::CellPos origin,
                                     const Grid::GridModel& /*model*/, AffectedCells& cells) const {
    cells.AddColumn(origin.x);
}

}  // namespace Match3::PowerUps::Strategies
