// Board changes to view calls, events and log lines.
#include "GameLogic/Turn/BoardPresenter.h"

#include <string>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

// Column first, then row, with the full stop that ends the log line: x 3 and y 5 give "(3,5).".
std::string At(CellPos pos) { return "(" + std::to_string(pos.x) + "," + std::to_string(pos.y) + ")."; }

// The log name of an obstacle that leaves; ice leaves without a line.
const char* ClearedName(CellType was) {
    // Goes by what the cell was before the change. A null result tells the caller to write no
    // line.
    switch (was) {
        case CellType::Box: return "Box";
        case CellType::Stone: return "Stone";
        case CellType::Vase2: return "Vase";
        default: return nullptr;
    }
}

// A cell without a tile view is passed over; the caller still announces the change.
void ShowStage(const BoardChange& change, Core::IGridView& view) {
    if (auto tile = view.GetTileView(change.Pos.y, change.Pos.x)) tile->UpdateVisual(Grid::Cell(change.Type, -1));
}

}  // namespace

// Each change is drawn and then announced before the next one starts, so listeners hear of a
// change after its view call. The view takes row then column, hence y before x throughout.
void BoardPresenter::Show(std::span<const BoardChange> changes, Core::IGridView& view) {
    for (const BoardChange& change : changes) {
        const CellPos p = change.Pos;
        switch (change.Kind) {
            case ChangeKind::Popped:
            case ChangeKind::ObstacleCleared: view.ClearCell(p.y, p.x); break;
            // Target is the cell of the power-up being formed; the view wants it as a world point
            // to fly to.
            case ChangeKind::Merged: view.MergeCell(p.y, p.x, view.GridToWorld(change.Target.y, change.Target.x)); break;
            case ChangeKind::PowerUpMade:
                if (auto tile = view.GetTileView(p.y, p.x)) {
                    tile->UpdateVisual(Grid::Cell(change.Type, -1));
                    tile->AnimateCreation();
                }
                break;
            case ChangeKind::ObstacleStepped:
            case ChangeKind::Restyled: ShowStage(change, view); break;
        }
        // Only a made power-up's event reads the cell centre, so the other kinds pass a zero
        // vector and save the conversion.
        Announce(change, change.Kind == ChangeKind::PowerUpMade ? view.GridToWorld(p.y, p.x) : Platform::Vec3{});
    }
}

// Needs no view, so a caller can tell of changes without drawing them. Popped and merged tiles
// publish the same event, with the type the tile had before.
void BoardPresenter::Announce(const BoardChange& change, Platform::Vec3 cellCentre) {
    const CellPos p = change.Pos;
    switch (change.Kind) {
        case ChangeKind::Popped:
        case ChangeKind::Merged: Core::EventBus::Publish(Core::TilePoppedEvent{change.Was, p}); break;
        case ChangeKind::PowerUpMade: Core::EventBus::Publish(Core::PowerUpCreatedEvent{cellCentre, change.Type}); break;
        case ChangeKind::ObstacleCleared:
            Core::EventBus::Publish(Core::TileClearedEvent{change.Type, p});
            // The level is asked first so that the text is not built when info lines are off.
            if (const char* name = ClearedName(change.Was); name && Platform::Log::Wants(Platform::LogLevel::Info)) {
                Platform::Log::Info(std::string("[ObstacleSystem] ") + name + " cleared at " + At(p));
            }
            break;
        case ChangeKind::ObstacleStepped:
            // Only the step to Vase2 gets a line; other steps pass silently, and no step publishes
            // an event.
            if (change.Type == CellType::Vase2 && Platform::Log::Wants(Platform::LogLevel::Info)) {
                Platform::Log::Info("[ObstacleSystem] Vase cracked at " + At(p));
            }
            break;
        case ChangeKind::Restyled: break;
    }
}

}  // namespace Match3::GameLogic
