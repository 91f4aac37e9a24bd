// Changes to the board from outside a turn: bought boosters, the win streak's starter power-ups, and
// bought moves after a loss. None consumes a move or checks for matches.
#pragma once

#include "GameLogic/Turn/TurnContext.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"

namespace Match3::GameLogic {

class TurnMachine;

class BoardGifts {
public:
    explicit BoardGifts(TurnContext& context) : _context(context) {}
    void Connect(TurnMachine& turn) { _turn = &turn; }

    bool CanPlaceAt(Grid::CellPos pos) const;
    bool PlacePowerUpAt(Grid::CellPos pos, Grid::CellType type);
    bool PlaceStartingPowerUp(Grid::CellType type);
    // At the end of the first turn (the initial settle): the streak's starter power-ups.
    void GrantStarterGiftsOnce();
    void ContinueWithMoves(int amount);

private:
    TurnContext& _context;
    TurnMachine* _turn = nullptr;
    bool _starterGiftsGranted = false;
};

}  // namespace Match3::GameLogic
