// Boosters and continues.
#include "GameLogic/Turn/BoardGifts.h"

#include "GameLogic/MoveCounter.h"
#include "GameLogic/Rules/TurnPlay.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/LiveService.h"
#include "GameLogic/Turn/TurnMachine.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

bool BoardGifts::CanPlaceAt(CellPos pos) const {
    const auto& model = _context.model;
    return model && _turn->Play() && !_turn->Processing() && model->IsInBounds(pos.y, pos.x) &&
           model->GetCell(pos.y, pos.x).IsCube();
}

bool BoardGifts::PlacePowerUpAt(CellPos pos, CellType type) {
    if (!CanPlaceAt(pos)) return false;
    TurnPlay& play = *_turn->Play();
    if (!play.Place(type, pos)) return false;
    _context.played.push_back(PlayedMove::Place(type, pos));
    if (_context.view) BoardPresenter::Show(play.Changes(), *_context.view);
    return true;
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
    if (!turnRunning) _turn->ClearQueue();
    counter->AddMoves(amount);
    _turn->Continue(amount, turnRunning);
}

}  // namespace Match3::GameLogic
