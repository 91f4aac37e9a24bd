// The replay's move list: "swap X,Y X,Y; tap X,Y; place TYPE X,Y; continue N; ...", positions as
// column,row (row 0 at the bottom). A move may start with "@FRAME": it is then given while the turn
// of the move before it still runs, as a player's finger may give it (the frames order such moves);
// without it, a move waits until the board is idle again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "Grid/CellPos.h"
#include "Grid/CellType.h"

namespace Match3::Tools {

struct ScriptedMove {
    enum class Kind { Swap, Tap, Place, Continue };
    Kind kind = Kind::Tap;
    Grid::CellPos from;  // the tapped cell for a tap, the booster's cell for a place
    Grid::CellPos to;
    Grid::CellType booster = Grid::CellType::Empty;  // place: the power-up bought
    int amount = 0;                                  // continue: the moves bought
    std::optional<int> atFrame;                      // "@FRAME": given during the running turn
    int index = 0;     // 1-based position in the list, for messages
    std::string text;  // as written, trimmed

    // "move 2 (swap 1,0 2,0)", the name used in every message about the move.
    std::string Name() const;
};

// Throws std::invalid_argument naming the first malformed move: an unknown verb, a missing or
// extra position, a position that is not two integers "X,Y", a swap of cells that are not
// neighbours, a booster that is not a power-up, a continue that is not 1..1000 moves, a frame that
// is not a number 0 or more or comes before an earlier move's. Empty entries (a trailing ';') are skipped.
std::vector<ScriptedMove> ParseMoves(std::string_view script);

}  // namespace Match3::Tools
