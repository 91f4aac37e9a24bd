// Checks a reported win: plays the attempt's move list from its seed on the rule core and says
// whether it wins the level with only what the attempt paid for. A move the board would not take,
// a move after the win, a booster or continue beyond what was bought, a list that does not end in
// the win, or a replay over the step cap: not verified.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Grid/CellType.h"
#include "Grid/LevelData.h"

namespace Match3::GameLogic {

struct ReplayAllowance {
    // Continues bought in the attempt; each adds ContinueMoves moves.
    int continues = 0;
    // Boosters the attempt may place, by power-up type.
    std::vector<std::pair<Grid::CellType, int>> boosters;
};

struct ReplayVerdict {
    bool verified = false;
    // Why not, in English for logs and the admin page; empty when verified.
    std::string reason;
    std::size_t moves = 0;
    std::int64_t steps = 0;
};

class LevelReplay {
public:
    static constexpr int ContinueMoves = 5;
    // Match checks, falls and refills one replay may run: about a hundred times a long level's.
    static constexpr std::int64_t MaxSteps = 200000;

    static ReplayVerdict Check(const Grid::LevelData& level, std::uint64_t seed, int streak, std::string_view moves,
                               const ReplayAllowance& allowance);
};

}  // namespace Match3::GameLogic
