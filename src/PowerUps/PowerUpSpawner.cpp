// Power-up creation from match groups; events go out per popped cube, then one for the power-up.
#include "PowerUps/PowerUpSpawner.h"

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/Cell.h"

namespace Match3::PowerUps {

std::vector<Grid::CellPos> PowerUpSpawner::ProcessMatchGroup(const GameLogic::MatchGroup& group,
                                                             Grid::GridModel& model, Core::IGridView& view) const {
    const bool spawn = group.PowerUpToSpawn.has_value();
    const Grid::CellPos target = group.PowerUpSpawnCell;
    std::vector<Grid::CellPos> emptied;
    emptied.reserve(group.Cells.size());

    for (const Grid::CellPos p : group.Cells) {
        if (spawn && p == target) continue;
        const Grid::CellType type = model.GetCell(p.y, p.x)->Type;
        if (spawn) {
            view.MergeCell(p.y, p.x, view.GridToWorld(target.y, target.x));
        } else {
            view.ClearCell(p.y, p.x);
        }
        model.SetCellSilent(p.y, p.x, Grid::Cell::Empty());
        emptied.push_back(p);
        Core::EventBus::Publish(Core::TilePoppedEvent{type, p});
    }

    if (spawn) {
        const Grid::CellType powerUp = *group.PowerUpToSpawn;
        auto cell = Grid::Cell::Make(powerUp, -1);
        model.SetCellSilent(target.y, target.x, cell);
        if (auto tile = view.GetTileView(target.y, target.x)) {
            tile->UpdateVisual(*cell);
            tile->AnimateCreation();
        }
        Core::EventBus::Publish(Core::PowerUpCreatedEvent{view.GridToWorld(target.y, target.x), powerUp});
    }
    return emptied;
}

}  // namespace Match3::PowerUps
