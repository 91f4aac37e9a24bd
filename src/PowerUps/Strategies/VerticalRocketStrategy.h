// Blast pattern: the origin's whole column.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class VerticalRocketStrategy final : public IActivationStrategy {
public:
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const override;
};

}  // namespace Match3::PowerUps::Strategies
