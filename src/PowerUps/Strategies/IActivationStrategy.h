// A power-up's blast pattern: which cells it affects when it fires at an origin.
#pragma once

#include <vector>

#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::PowerUps::Strategies {

class IActivationStrategy {
public:
    virtual ~IActivationStrategy() = default;
    // Each position at most once, all on the board; may include the origin and empty cells.
    // Never changes the model.
    virtual std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const = 0;
};

}  // namespace Match3::PowerUps::Strategies
