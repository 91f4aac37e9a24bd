// A blast pattern collected cell by cell, which serves both ways of asking for it: a list of its own,
// or the cells added straight into a blast area.
#pragma once

#include <vector>

#include "GameLogic/Rules/OrderedCellSet.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"
#include "PowerUps/Strategies/AffectedCells.h"
#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class PatternStrategy : public IActivationStrategy {
public:
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const final {
        AffectedCells cells(model);
        Collect(origin, model, cells);
        return cells.Take();
    }
    void AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                          GameLogic::OrderedCellSet& area) const final {
        AffectedCells cells(model, area);
        Collect(origin, model, cells);
    }

protected:
    // The pattern's cells in their order.
    virtual void Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const = 0;
};

}  // namespace Match3::PowerUps::Strategies
