// Blast pattern: the origin's whole row.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class HorizontalRocketStrategy final : public IActivationStrategy {
public:
    void AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                             std::vector<Grid::CellPos>& out) const override;
};

}  // namespace Match3::PowerUps::Strategies
