// Obstacle stages and the adjacency rule.
#include "GameLogic/Rules/ObstacleSystem.h"

#include <algorithm>
#include <vector>

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

bool HitByAdjacentClear(CellType type) {
    switch (type) {
        case CellType::Box:
        case CellType::Vase1:
        case CellType::Vase2:
        case CellType::Ice2:
        case CellType::Ice1: return true;
        default: return false;
    }
}

}  // namespace

void ObstacleSystem::HitObstacle(CellPos pos, BoardEdit& board) const {
    const CellType type = board.Model().GetCell(pos.y, pos.x)->Type;
    switch (type) {
        case CellType::Box: board.ClearObstacle(pos, type, CellType::Box); break;
        case CellType::Stone: board.ClearObstacle(pos, type, CellType::Stone); break;
        case CellType::Vase1: board.StepObstacle(pos, type, CellType::Vase2); break;
        // A broken vase counts for the vase goal, which is named after its first stage.
        case CellType::Vase2: board.ClearObstacle(pos, type, CellType::Vase1); break;
        case CellType::Ice2: board.StepObstacle(pos, type, CellType::Ice1); break;
        case CellType::Ice1: board.ClearObstacle(pos, type, CellType::Ice1); break;
        default: break;
    }
}

void ObstacleSystem::ProcessAdjacentObstacles(std::span<const CellPos> clearedCubePositions, BoardEdit& board) const {
    const Grid::GridModel& model = board.Model();
    // Only a handful of obstacles ever touch one clear: a plain list, which stays unallocated when none does.
    std::vector<CellPos> hit;
    for (const CellPos p : clearedCubePositions) {
        for (const CellPos step : Directions) {
            const CellPos n{p.x + step.x, p.y + step.y};
            if (!model.IsInBounds(n.y, n.x) || !HitByAdjacentClear(model.GetCell(n.y, n.x)->Type)) continue;
            if (std::find(hit.begin(), hit.end(), n) != hit.end()) continue;
            hit.push_back(n);
            HitObstacle(n, board);
        }
    }
}

}  // namespace Match3::GameLogic
