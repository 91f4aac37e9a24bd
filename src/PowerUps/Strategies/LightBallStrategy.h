// Blast pattern: every cell of one colour, or the whole board for colour -1. With the win-streak
// reward active it also takes the cubes of the most common other colour.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class LightBallStrategy final : public IActivationStrategy {
public:
    // superActive is the reward state at the moment the light ball fires (ComboResolver reads it).
    LightBallStrategy(int colorIndex, bool superActive) : _colorIndex(colorIndex), _superActive(superActive) {}
    int ColorIndex() const { return _colorIndex; }
    bool SuperActive() const { return _superActive; }
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const override;

private:
    int _colorIndex;
    bool _superActive;
};

}  // namespace Match3::PowerUps::Strategies
