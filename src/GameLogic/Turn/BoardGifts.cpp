// Boosters, starter gifts and continues.
#include "GameLogic/Turn/BoardGifts.h"

#include "Data/MendrelRewards.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/LiveService.h"
#include "GameLogic/Turn/TurnMachine.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

bool BoardGifts::CanPlaceAt(CellPos pos) const {
    const auto& model = _context.model;
    return model && !_turn->Processing() && model->IsInBounds(pos.y, pos.x) && model->GetCell(pos.y, pos.x)->IsCube();
}

bool BoardGifts::PlacePowerUpAt(CellPos pos, CellType type) {
    if (!CanPlaceAt(pos)) return false;
    BoardEdit board(*_context.model);
    board.MakePowerUp(pos, type);
    if (_context.view) BoardPresenter::Show(board.Changes(), *_context.view);
    return true;
}

bool BoardGifts::PlaceStartingPowerUp(CellType type) {
    const auto& model = _context.model;
    if (!model || _turn->Processing()) return false;
    for (int row = 0; row < model->Rows(); ++row) {
        for (int col = 0; col < model->Columns(); ++col) {
            if (!model->GetCell(row, col)->IsCube()) continue;
            BoardEdit board(*model);
            board.Restyle({col, row}, type);
            if (_context.view) BoardPresenter::Show(board.Changes(), *_context.view);
            return true;
        }
    }
    return false;
}

void BoardGifts::GrantStarterGiftsOnce() {
    if (_starterGiftsGranted) return;
    _starterGiftsGranted = true;
    // Each gift takes the first cube still left, so they line up from the bottom-left in this order.
    constexpr CellType Gifts[] = {CellType::HorizontalRocket, CellType::Lightning, CellType::TNT, CellType::LightBall};
    const int streak = Data::MendrelRewards::Streak();
    const int count = streak <= 0 ? 0 : streak == 1 ? 2 : streak == 2 ? 3 : 4;
    for (int i = 0; i < count; ++i) PlaceStartingPowerUp(Gifts[i]);
}

void BoardGifts::ContinueWithMoves(int amount) {
    if (amount < 1 || _turn->Won()) return;
    // Bought while a turn still runs (not the lost board): the moves are added and that turn ends on its own,
    // so two turns never run at once.
    const bool turnRunning = _turn->Processing() && !_turn->WaitingContinue();
    _turn->StopWaitingContinue();
    const auto counter = LiveService<MoveCounter>();
    if (!counter) return;
    if (turnRunning) {
        counter->AddMoves(amount);
        return;
    }
    _turn->ClearQueue();
    counter->AddMoves(amount);
    _turn->EndProcessing();
}

}  // namespace Match3::GameLogic
