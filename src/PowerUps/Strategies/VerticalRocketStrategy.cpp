// A vertical rocket clears its column.
#include "PowerUps/Strategies/VerticalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

// Collects the column at origin.x through an AffectedCells built on the model; origin.y has no
// influence on the result.
std::vector<Grid::CellPos> VerticalRocketStrategy::GetAffectedCells(Grid::CellPos origin,
                                                                    const Grid::GridModel& model) const {
    AffectedCells cells(model);
    cells.AddColumn(origin.x);
    return cells.Take();
}

}  // namespace Match3::PowerUps::Strategies
