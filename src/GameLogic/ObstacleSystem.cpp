// Obstacle stages and the adjacency rule.
#include "GameLogic/ObstacleSystem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {
namespace {

using Grid::Cell;
using Grid::CellPos;
using Grid::CellType;

std::string At(CellPos pos) { return "(" + std::to_string(pos.x) + "," + std::to_string(pos.y) + ")."; }

// View first, then the model, then the event, then the log line (when there is one).
void Remove(CellPos pos, CellType reported, const char* logName, Grid::GridModel& model, Core::IGridView& view) {
    view.ClearCell(pos.y, pos.x);
    model.SetCellSilent(pos.y, pos.x, Cell::Empty());
    Core::EventBus::Publish(Core::TileClearedEvent{reported, pos});
    if (logName != nullptr) Platform::Log::Info(std::string("[ObstacleSystem] ") + logName + " cleared at " + At(pos));
}

// Swaps in a fresh colourless cell of the next stage and redraws the tile from it, if the view has
// one there. No cleared event is published, because the obstacle still stands.
void StepDown(CellPos pos, CellType next, Grid::GridModel& model, Core::IGridView& view) {
    auto cell = Cell::Make(next, -1);
    model.SetCellSilent(pos.y, pos.x, cell);
    if (auto tile = view.GetTileView(pos.y, pos.x)) tile->UpdateVisual(*cell);
}

// Stone is left out: a clear beside it does nothing, and only a direct HitObstacle removes it.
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

// One call takes one stage: Vase1 becomes Vase2 and the next hit removes it, and likewise Ice2,
// then Ice1. Other types are left alone. The position must be on the board, as the cell is read
// without a check.
void ObstacleSystem::HitObstacle(CellPos pos, Grid::GridModel& model, Core::IGridView& view) const {
    switch (model.GetCell(pos.y, pos.x)->Type) {
        case CellType::Box: Remove(pos, CellType::Box, "Box", model, view); break;
        case CellType::Stone: Remove(pos, CellType::Stone, "Stone", model, view); break;
        case CellType::Vase1:
            StepDown(pos, CellType::Vase2, model, view);
            Platform::Log::Info("[ObstacleSystem] Vase cracked at " + At(pos));
            break;
        // Reported as Vase1 although Vase2 stood here, so listeners see one type for a vase
        // whichever stage it ended in.
        case CellType::Vase2: Remove(pos, CellType::Vase1, "Vase", model, view); break;
        case CellType::Ice2: StepDown(pos, CellType::Ice1, model, view); break;
        case CellType::Ice1: Remove(pos, CellType::Ice1, nullptr, model, view); break;
        default: break;
    }
}

// Each obstacle takes at most one hit per call, however many cleared cubes touch it. With cubes
// cleared at (2,3) and (4,3) around an Ice2 at (3,3), the first steps it to Ice1 and the second
// finds it in the list, so Ice1 stays.
void ObstacleSystem::ProcessAdjacentObstacles(std::span<const CellPos> clearedCubePositions, Grid::GridModel& model,
                                              Core::IGridView& view) const {
    // Only a handful of obstacles ever touch one clear: a plain list, which stays unallocated when none does.
    std::vector<CellPos> hit;
    for (const CellPos p : clearedCubePositions) {
        for (const CellPos step : Directions) {
            const CellPos n{p.x + step.x, p.y + step.y};
            // The bounds test must come first, since the cell is dereferenced right after it.
            if (!model.IsInBounds(n.y, n.x) || !HitByAdjacentClear(model.GetCell(n.y, n.x)->Type)) continue;
            if (std::find(hit.begin(), hit.end(), n) != hit.end()) continue;
            hit.push_back(n);
            HitObstacle(n, model, view);
        }
    }
}

}  // namespace Match3::GameLogic
