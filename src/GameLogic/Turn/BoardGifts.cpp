// Boosters, starter gifts and continues.
#include "GameLogic/Turn/BoardGifts.h"

#include "Data/MendrelRewards.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/LevelRules.h"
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
    _context.played.push_back(PlayedMove::Place(type, pos));
    if (_context.view) BoardPresenter::Show(board.Changes(), *_context.view);
    return true;
}

bool BoardGifts::PlaceStartingPowerUp(CellType type) {
    const auto& model = _context.model;
    if (!model || _turn->Processing()) return false;
    BoardEdit board(*model);
    if (!LevelRules::PlaceStartingPowerUp(board, type)) return false;
    if (_context.view) BoardPresenter::Show(board.Changes(), *_context.view);
    return true;
}

void BoardGifts::GrantStarterGiftsOnce() {
    if (_starterGiftsGranted) return;
    _starterGiftsGranted = true;
    const int count = LevelRules::StarterGiftCount(Data::MendrelRewards::Streak());
    for (int i = 0; i < count; ++i) PlaceStartingPowerUp(LevelRules::StarterGift(i));
}

void BoardGifts::ContinueWithMoves(int amount) {
    if (amount < 1 || _turn->Won()) return;
    // Bought while a turn still runs (not the lost board): the moves are added and that turn ends on its own,
    // so two turns never run at once.
    const bool turnRunning = _turn->Processing() && !_turn->WaitingContinue();
    _turn->StopWaitingContinue();
    const auto counter = LiveService<MoveCounter>();
    if (!counter) return;
    _context.played.push_back(PlayedMove::Continue(amount));
    if (turnRunning) {
        counter->AddMoves(amount);
        return;
    }
    _turn->ClearQueue();
    counter->AddMoves(amount);
    _turn->EndProcessing();
}

}  // namespace Match3::GameLogic
