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
    const CellType type = board.Model().GetCell(pos.y, pos.x).Type;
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
    if (clearedCubePositions.empty()) return;
    const Grid::GridModel& model = board.Model();
    const int rows = model.Rows();
    const int cols = model.Columns();
    // Hits rewrite cells in place: the board's array never moves.
    const Grid::Cell* cells = model.Cells().data();
    // Only a handful of obstacles ever touch one clear: a plain list, which stays unallocated when none does.
    std::vector<CellPos> hit;
    const auto visit = [&](int x, int y) {
        const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x);
        if (!HitByAdjacentClear(cells[index].Type)) return;
        const CellPos n{x, y};
        if (std::find(hit.begin(), hit.end(), n) != hit.end()) return;
        hit.push_back(n);
        HitObstacle(n, board);
    };
    for (const CellPos p : clearedCubePositions) {
        if (p.x < 0 || p.y < 0 || p.x >= cols || p.y >= rows) {
            // Off the board: only a neighbour that is on it counts.
            for (const CellPos step : Directions) {
                const CellPos n{p.x + step.x, p.y + step.y};
                if (model.IsInBounds(n.y, n.x)) visit(n.x, n.y);
            }
            continue;
        }
        // Up, down, left, right, as Directions lists them.
        if (p.y + 1 < rows) visit(p.x, p.y + 1);
        if (p.y > 0) visit(p.x, p.y - 1);
        if (p.x > 0) visit(p.x - 1, p.y);
        if (p.x + 1 < cols) visit(p.x + 1, p.y);
    }
}

}  // namespace Match3::GameLogic
