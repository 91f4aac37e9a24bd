// The replay's move list: "swap X,Y X,Y; tap X,Y; ...", positions as column,row (row 0 at the bottom).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Grid/CellPos.h"

namespace Match3::Tools {

struct ScriptedMove {
    enum class Kind { Swap, Tap };
    Kind kind = Kind::Tap;
    Grid::CellPos from;  // the tapped cell for a tap
    Grid::CellPos to;
    int index = 0;     // 1-based position in the list, for messages
    std::string text;  // as written, trimmed

    // "move 2 (swap 1,0 2,0)", the name used in every message about the move.
    std::string Name() const;
};

// Throws std::invalid_argument naming the first malformed move: an unknown verb, a missing or
// extra position, a position that is not two integers "X,Y", or a swap of cells that are not
// neighbours. Empty entries (a trailing ';') are skipped.
std::vector<ScriptedMove> ParseMoves(std::string_view script);

}  // namespace Match3::Tools
