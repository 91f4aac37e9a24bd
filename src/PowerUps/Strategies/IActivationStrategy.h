// A power-up's blast pattern: which cells it affects when it fires at an origin.
#pragma once

#include <vector>

#include "GameLogic/Rules/OrderedCellSet.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::PowerUps::Strategies {

class IActivationStrategy {
public:
    virtual ~IActivationStrategy() = default;
    // Each position at most once, all on the board; may include the origin and empty cells.
    // Never changes the model.
    virtual std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const = 0;
    // The same cells added to `area` in the same order (those in it already stay where they are).
    // Patterns that need no list of their own add them directly, so a chain allocates nothing for them.
    virtual void AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                  GameLogic::OrderedCellSet& area) const {
        area.AddAll(GetAffectedCells(origin, model));
    }
};

}  // namespace Match3::PowerUps::Strategies
