// Blast pattern: the origin's whole column.
#pragma once

#include "PowerUps/Strategies/PatternStrategy.h"

namespace Match3::PowerUps::Strategies {

class VerticalRocketStrategy final : public PatternStrategy {
public:

private:
    void Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const override;
};

}  // namespace Match3::PowerUps::Strategies
