// Blast pattern: the origin's whole row.
#pragma once

#include "PowerUps/Strategies/AffectedCells.h"
#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class HorizontalRocketStrategy final : public IActivationStrategy {
public:
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const override;
    void AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                          GameLogic::OrderedCellSet& area) const override;

private:
    void Collect(Grid::CellPos origin, AffectedCells& cells) const;
};

}  // namespace Match3::PowerUps::Strategies
