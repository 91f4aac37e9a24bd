// TNT clears a square around itself; the board's edges cut it.
#include "PowerUps/Strategies/TNTStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

std::vector<Grid::CellPos> TNTStrategy::GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const {
    AffectedCells cells(model);
    Collect(origin, cells);
    return cells.Take();
}

void TNTStrategy::AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                   GameLogic::OrderedCellSet& area) const {
    AffectedCells cells(model, area);
    Collect(origin, cells);
}

void TNTStrategy::Collect(Grid::CellPos origin, AffectedCells& cells) const {
    cells.AddSquare(origin, _radius);
}

}  // namespace Match3::PowerUps::Strategies
