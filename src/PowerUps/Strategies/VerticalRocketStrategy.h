// Blast pattern: the origin's whole column.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class VerticalRocketStrategy final : public IActivationStrategy {
public:
    void AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                             std::vector<Grid::CellPos>& out) const override;
};

}  // namespace Match3::PowerUps::Strategies
