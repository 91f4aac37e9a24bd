// Obstacle damage: one hit steps a two-stage obstacle down or removes it, and cleared cubes hit
// the obstacles beside them. Every hit is listed in the board's changes; an obstacle that leaves
// counts for its goal.
#pragma once

#include <array>
#include <span>

#include "GameLogic/Rules/BoardChanges.h"
#include "Grid/CellPos.h"

namespace Match3::GameLogic {

class ObstacleSystem {
public:
    // One hit on the cell at pos; anything that is not an obstacle is left alone.
    void HitObstacle(Grid::CellPos pos, BoardEdit& board) const;

    // Hits every obstacle except stones that touches one of the positions, each at most once per call,
    // so a whole match beside a vase only cracks it.
    void ProcessAdjacentObstacles(std::span<const Grid::CellPos> clearedCubePositions, BoardEdit& board) const;

private:
    // Up, down, left, right as (dx, dy).
    static constexpr std::array<Grid::CellPos, 4> Directions = {{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};
};

}  // namespace Match3::GameLogic
