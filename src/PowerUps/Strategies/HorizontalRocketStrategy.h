// Blast pattern: the origin's whole row.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class HorizontalRocketStrategy final : public IActivationStrategy {
public:
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const override;
};

}  // namespace Match3::PowerUps::Strategies
