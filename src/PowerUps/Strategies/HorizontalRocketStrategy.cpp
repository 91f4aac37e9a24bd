// A horizontal rocket clears its row.
#include "PowerUps/Strategies/HorizontalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void HorizontalRocketStrategy::Collect(Grid::CellPos origin,
                                       const Grid::GridModel& /*model*/, AffectedCells& cells) const {
    cells.AddRow(origin.y);
}

}  // namespace Match3::PowerUps::Strategies
