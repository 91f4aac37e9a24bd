// A horizontal rocket clears its row.
#include "PowerUps/Strategies/HorizontalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

// Lists the origin's row from column 0 upward; the origin's x plays no part, and a row off the
// board gives an empty result.
std::vector<Grid::CellPos> HorizontalRocketStrategy::GetAffectedCells(Grid::CellPos origin,
                                                                      const Grid::GridModel& model) const {
    AffectedCells cells(model);
    cells.AddRow(origin.y);
    return cells.Take();
}

}  // namespace Match3::PowerUps::Strategies
