// A horizontal rocket clears its row.
#include "PowerUps/Strategies/HorizontalRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

std::vector<Grid::CellPos> HorizontalRocketStrategy::GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const {
    AffectedCells cells(model);
    Collect(origin, cells);
    return cells.Take();
}

void HorizontalRocketStrategy::AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                                GameLogic::OrderedCellSet& area) const {
    AffectedCells cells(model, area);
    Collect(origin, cells);
}

void HorizontalRocketStrategy::Collect(Grid::CellPos origin, AffectedCells& cells) const {
    cells.AddRow(origin.y);
}

}  // namespace Match3::PowerUps::Strategies
