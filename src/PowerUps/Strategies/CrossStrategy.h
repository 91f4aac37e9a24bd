// Blast pattern: full rows and full columns through the origin, half the width on each side.
#pragma once

#include "PowerUps/Strategies/PatternStrategy.h"

namespace Match3::PowerUps::Strategies {

class CrossStrategy final : public PatternStrategy {
public:
    // A total width of 3 gives three rows and three columns; 1 gives one of each.
    explicit CrossStrategy(int totalWidth) : _half(totalWidth / 2) {}
    int HalfWidth() const { return _half; }

private:
    void Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const override;
    int _half;
};

}  // namespace Match3::PowerUps::Strategies
