// The simulation's player: scores every legal move by a preview on a board copy and plays the best,
// breaking ties with its own seeded stream (never the game's), so a seed replays a whole game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "GameLogic/Rules/ColourGrid.h"
#include "Grid/GridModel.h"
#include "Platform/System/Random.h"
#include "Tools/BotMoves.h"
#include "Tools/TurnPreview.h"

namespace Match3::Tools {

class Bot {
public:
    explicit Bot(std::uint64_t seed) : _random(seed) {}

    // The move to play, or none when the board offers no legal move.
    std::optional<BotMove> Choose(const Grid::GridModel& model);

    // Greedy value of a preview: goal progress first, then power-ups made, then cubes cleared near
    // the obstacles. Power-ups spent without touching an obstacle count against the move.
    static double Score(const PreviewTally& tally);

    // Candidates that get the follow-up look.
    static constexpr std::size_t LookaheadWidth = 4;

private:
    Platform::Random _random;
    // Kept from one turn to the next, so a game's previews reuse their board copies.
    std::optional<TurnPreview> _preview;
    std::optional<TurnPreview> _followUp;
    // The boards the strongest candidates' previews left.
    std::array<Grid::GridModel, LookaheadWidth> _candidates;
    // Working memory of the move lists, kept between turns.
    GameLogic::ColourGrid _colours;
    std::vector<BotMove> _moves;
    std::vector<BotMove> _followMoves;
};

}  // namespace Match3::Tools
