// The moves of one attempt as the turn engine carried them out, and their compact text: one short
// token a move, separated by single spaces. Positions are column,row with row 0 at the bottom.
//   s3,4r   swap the cell at 3,4 with its neighbour to the right (l left, u up, d down)
//   t3,4    tap the power-up at 3,4
//   pb3,4   place a booster at 3,4: h horizontal rocket, v vertical rocket, b bomb, z lightning,
//           o light ball
//   c5      continue with 5 more moves
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Grid/CellPos.h"
#include "Grid/CellType.h"

namespace Match3::GameLogic {

struct PlayedMove {
    enum class Kind : std::uint8_t { Swap, Tap, Place, Continue };
    Kind kind = Kind::Tap;
    Grid::CellPos from;  // the tapped cell for a tap, the booster's cell for a place
    Grid::CellPos to;    // swaps only: a neighbour of from
    Grid::CellType booster = Grid::CellType::Empty;  // places only
    int amount = 0;                                  // continues only

    static PlayedMove Swap(Grid::CellPos from, Grid::CellPos to) { return {Kind::Swap, from, to, {}, 0}; }
    static PlayedMove Tap(Grid::CellPos at) { return {Kind::Tap, at, at, {}, 0}; }
    static PlayedMove Place(Grid::CellType booster, Grid::CellPos at) { return {Kind::Place, at, at, booster, 0}; }
    static PlayedMove Continue(int amount) { return {Kind::Continue, {}, {}, {}, amount}; }

    friend bool operator==(const PlayedMove&, const PlayedMove&) = default;
};

class MoveList {
public:
    // Longest text Parse reads, and most moves: far above any level's moves with every continue.
    static constexpr std::size_t MaxTextBytes = 4096;
    static constexpr std::size_t MaxMoves = 600;
    // The largest side a position may name, and the most moves one continue may add.
    static constexpr int MaxCoordinate = 63;
    static constexpr int MaxContinue = 1000;

    static std::string Format(const std::vector<PlayedMove>& moves);
    static std::string Token(const PlayedMove& move);
    // The moves of a text; nullopt (and `error` says why) for anything malformed or over the caps.
    static std::optional<std::vector<PlayedMove>> Parse(std::string_view text, std::string& error);

    // Booster letters of place tokens; nullopt for a type that is no booster.
    static std::optional<char> BoosterLetter(Grid::CellType type);
    static std::optional<Grid::CellType> BoosterOfLetter(char letter);
};

}  // namespace Match3::GameLogic
