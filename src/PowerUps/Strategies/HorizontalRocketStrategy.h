// Blast pattern: the origin's whole row.
#pragma once

#include "PowerUps/Strategies/PatternStrategy.h"

namespace Match3::PowerUps::Strategies {

class HorizontalRocketStrategy final : public PatternStrategy {
public:

private:
    void Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const override;
};

}  // namespace Match3::PowerUps::Strategies
