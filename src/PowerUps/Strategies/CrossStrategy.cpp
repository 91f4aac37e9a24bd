// Rows first, then columns; the crossings are counted once.
#include "PowerUps/Strategies/CrossStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void CrossStrategy::Collect(Grid::CellPos origin, const Grid::GridModel& /*model*/, AffectedCells& cells) const {
    for (int row = origin.y - _half; row <= origin.y + _half; ++row) cells.AddRow(row);
    for (int col = origin.x - _half; col <= origin.x + _half; ++col) cells.AddColumn(col);
}

}  // namespace Match3::PowerUps::Strategies
