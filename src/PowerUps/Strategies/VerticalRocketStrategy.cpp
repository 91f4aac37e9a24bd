// A vertical rocket clears its column.
#include "PowerUps/Strategies/VerticalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

std::vector<Grid::CellPos> VerticalRocketStrategy::GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const {
    AffectedCells cells(model);
    Collect(origin, cells);
    return cells.Take();
}

void VerticalRocketStrategy::AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                              GameLogic::OrderedCellSet& area) const {
    AffectedCells cells(model, area);
    Collect(origin, cells);
}

void VerticalRocketStrategy::Collect(Grid::CellPos origin, AffectedCells& cells) const {
    cells.AddColumn(origin.x);
}

}  // namespace Match3::PowerUps::Strategies
