// A vertical rocket clears its column.
#include "PowerUps/Strategies/VerticalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void VerticalRocketStrategy::AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                                 std::vector<Grid::CellPos>& out) const {
    AffectedCells cells(model, out);
    cells.AddColumn(origin.x);
}

}  // namespace Match3::PowerUps::Strategies
