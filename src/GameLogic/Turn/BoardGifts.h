// Changes to the board from outside a turn: bought boosters and bought moves after a loss. Neither
// consumes a move or checks for matches.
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
    void ContinueWithMoves(int amount);

private:
    TurnContext& _context;
    TurnMachine* _turn = nullptr;
};

}  // namespace Match3::GameLogic
