// A player-like bot: it judges each legal move only by what a glance at the board shows (the match the
// swap makes, the obstacles beside it, the line or area a power-up covers), never by a preview of the
// turn. It favours moves near the bottom and next to the obstacles it can see, makes the power-ups a
// straight line or a square makes obvious, often misses L and T shapes, sees nothing of cascades or of
// what two power-ups do together, and overlooks part of the board on every turn. All its choices come
// from its own seeded stream, so a seed replays a whole game.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Grid/GridModel.h"
#include "Platform/System/Random.h"
#include "Tools/BotMoves.h"

namespace Match3::Tools {

class CasualBot {
public:
    explicit CasualBot(std::uint64_t seed) : _random(seed) {}

    // The move to play, or none when the board offers no legal move.
    std::optional<BotMove> Choose(const Grid::GridModel& model);

    // How much a glance makes of `move` on `model`: higher is more tempting. `seesCorners` is whether
    // this glance notices an L or T shape (a TNT) that the move would make.
    static double Appeal(const Grid::GridModel& model, const BotMove& move, bool seesCorners);

    // Share of the legal moves looked at on a turn, and the spread of the pick among them (higher
    // picks more at random).
    static constexpr double Attention = 0.8;
    static constexpr double Temperature = 2.0;
    // How often an L or T shape is noticed.
    static constexpr double CornerSight = 0.4;

private:
    Platform::Random _random;
    std::vector<double> _weights;
    std::vector<std::size_t> _seen;
};

}  // namespace Match3::Tools
