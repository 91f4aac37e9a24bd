// Changes to the board from outside a turn: bought boosters, the win streak's starter power-ups, and
// bought moves after a loss. None consumes a move or checks for matches.
#include "Core/EventBus.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/BoardControllerServices.h"
#include "GameLogic/MoveCounter.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

bool BoardController::CanPlaceAt(CellPos pos) const {
    return _model && !_isProcessing && _model->IsInBounds(pos.y, pos.x) && _model->GetCell(pos.y, pos.x)->IsCube();
}

bool BoardController::PlacePowerUpAt(CellPos pos, CellType type) {
    if (!CanPlaceAt(pos)) return false;
    auto cell = Grid::Cell::Make(type, -1);
    _model->SetCellSilent(pos.y, pos.x, cell);
    if (_view) {
        if (auto tile = _view->GetTileView(pos.y, pos.x)) {
            tile->UpdateVisual(*cell);
            tile->AnimateCreation();
        }
        Core::EventBus::Publish(Core::PowerUpCreatedEvent{_view->GridToWorld(pos.y, pos.x), type});
    }
    return true;
}

bool BoardController::PlaceStartingPowerUp(CellType type) {
    if (!_model || _isProcessing) return false;
    for (int row = 0; row < _model->Rows(); ++row) {
        for (int col = 0; col < _model->Columns(); ++col) {
            if (!_model->GetCell(row, col)->IsCube()) continue;
            auto cell = Grid::Cell::Make(type, -1);
            _model->SetCellSilent(row, col, cell);
            if (_view) {
                if (auto tile = _view->GetTileView(row, col)) tile->UpdateVisual(*cell);
            }
            return true;
        }
    }
    return false;
}

void BoardController::GrantStarterGifts() {
    // Each gift takes the first cube still left, so they line up from the bottom-left in this order.
    constexpr CellType Gifts[] = {CellType::HorizontalRocket, CellType::Lightning, CellType::TNT, CellType::LightBall};
    const int streak = Data::MendrelRewards::Streak();
    const int count = streak <= 0 ? 0 : streak == 1 ? 2 : streak == 2 ? 3 : 4;
    for (int i = 0; i < count; ++i) PlaceStartingPowerUp(Gifts[i]);
}

void BoardController::ContinueWithMoves(int amount) {
    if (amount < 1 || _won) return;
    // Bought while a turn still runs (not the lost board): the moves are added and that turn ends on its own,
    // so two turns never run at once.
    const bool turnRunning = _isProcessing && !_waitingContinue;
    _waitingContinue = false;
    const auto counter = LiveService<MoveCounter>();
    if (!counter) return;
    if (turnRunning) {
        counter->AddMoves(amount);
        return;
    }
    _inputQueue.clear();
    counter->AddMoves(amount);
    EndProcessing();
}

}  // namespace Match3::GameLogic
