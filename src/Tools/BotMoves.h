// The moves the turn engine accepts on a settled board: swaps of neighbours that form a match or
// involve a power-up (a light ball refuses vases and ice), and taps on power-ups.
#pragma once

#include <string>
#include <vector>

#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/TurnRules.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::Tools {

struct BotMove {
    enum class Kind { Swap, Tap };
    Kind kind = Kind::Tap;
    Grid::CellPos from;
    Grid::CellPos to;  // equal to from for a tap
    // Swaps: what the swipe decision made of it on the board it was listed for (a matching or a
    // power-up swap), so a preview on that board need not judge it again.
    GameLogic::SwipeKind swipe = GameLogic::SwipeKind::Ignored;

    // "swap 1,0 2,0" / "tap 3,2": the replay's move syntax, so a bot game can be replayed.
    std::string ToScript() const;
    friend bool operator==(const BotMove&, const BotMove&) = default;
};

// Board order: rows from 0, columns from 0; per cell the swap with the right neighbour, then with
// the upper one, then the tap. A matching swap is listed once (toward the right or up); a swap of
// two power-ups is listed in both directions, since the combined blast is centred on the target.
std::vector<BotMove> LegalMoves(const Grid::GridModel& model);
// The same from the board's colour grid, into `moves` (emptied first), so a caller that lists moves
// every turn keeps its memory.
void LegalMoves(const GameLogic::ColourGrid& colours, std::vector<BotMove>& moves);

}  // namespace Match3::Tools
