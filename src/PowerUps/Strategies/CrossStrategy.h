// Blast pattern: full rows and full columns through the origin, half the width on each side.
#pragma once

#include "PowerUps/Strategies/AffectedCells.h"
#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class CrossStrategy final : public IActivationStrategy {
public:
    // A total width of 3 gives three rows and three columns; 1 gives one of each.
    explicit CrossStrategy(int totalWidth) : _half(totalWidth / 2) {}
    int HalfWidth() const { return _half; }
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const override;
    void AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                          GameLogic::OrderedCellSet& area) const override;

private:
    void Collect(Grid::CellPos origin, AffectedCells& cells) const;
    int _half;
};

}  // namespace Match3::PowerUps::Strategies
