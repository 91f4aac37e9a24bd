// A horizontal rocket clears its row.
#include "PowerUps/Strategies/HorizontalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void HorizontalRocketStrategy::AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                                   std::vector<Grid::CellPos>& out) const {
    AffectedCells cells(model, out);
    cells.AddRow(origin.y);
}

}  // namespace Match3::PowerUps::Strategies
