// A reported win played again.
#include "GameLogic/Rules/LevelReplay.h"

#include <algorithm>
#include <stdexcept>

#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/MoveList.h"

namespace Match3::GameLogic {
namespace {

// Decides whether a list of moves wins a level, in two passes. The first compares the continues
// and boosters in the parsed list with the allowance, so an unpaid list is refused before a board
// is built. The second plays the moves in order on a LevelPlay and stops at the first one that
// fails. Refusals from the first pass carry zero moves and steps; later ones carry the position
// reached and the work done.
ReplayVerdict Refused(std::string reason, std::size_t moves = 0, std::int64_t steps = 0) {
    return {false, std::move(reason), moves, steps};
}

int Allowed(const ReplayAllowance& allowance, Grid::CellType type) {
    const auto found = std::find_if(allowance.boosters.begin(), allowance.boosters.end(),
                                    [type](const auto& entry) { return entry.first == type; });
    // The first entry of a type decides; a type with no entry allows none.
    return found == allowance.boosters.end() ? 0 : found->second;
}

}  // namespace

ReplayVerdict LevelReplay::Check(const Grid::LevelData& level, std::uint64_t seed, int streak, std::string_view text,
                                 const ReplayAllowance& allowance) {
    std::string error;
    const auto moves = MoveList::Parse(text, error);
    if (!moves) return Refused(error);
    if (moves->empty()) return Refused("no moves");

    // What was paid for, before anything is played.
    int continues = 0;
    std::vector<std::pair<Grid::CellType, int>> placed;
    for (const PlayedMove& move : *moves) {
        if (move.kind == PlayedMove::Kind::Continue) {
            if (move.amount != ContinueMoves) return Refused("a continue of " + std::to_string(move.amount) + " moves");
            ++continues;
        }
        if (move.kind != PlayedMove::Kind::Place) continue;
        auto entry = std::find_if(placed.begin(), placed.end(), [&](const auto& e) { return e.first == move.booster; });
        if (entry == placed.end()) entry = placed.insert(placed.end(), {move.booster, 0});
        // Counts before comparing: with 1 allowed, the first placement gives 1 > 1 and passes, the
        // second gives 2 > 1 and is refused.
        if (++entry->second > Allowed(allowance, move.booster)) return Refused("a booster that was not bought");
    }
    if (continues > allowance.continues) return Refused("a continue that was not bought");

    std::optional<LevelPlay> play;
    try {
        // The constructor also runs the initial settle, so steps are already counted against
        // MaxSteps before the first move.
        play.emplace(level, seed, streak, MaxSteps);
    } catch (const std::invalid_argument& e) {
        return Refused(std::string("the level cannot be built: ") + e.what());
    }
    std::size_t index = 0;
    for (const PlayedMove& move : *moves) {
        ++index;
        // Tested before each move, so a win is accepted only when the last move brings it. The
        // index already includes the move being refused, counting from 1.
        if (play->Won()) return Refused("moves after the win", index, play->Steps());
        bool took = false;
        switch (move.kind) {
            case PlayedMove::Kind::Swap: took = play->Swipe(move.from, move.to); break;
            case PlayedMove::Kind::Tap: took = play->Tap(move.from); break;
            case PlayedMove::Kind::Place: took = play->Place(move.booster, move.from); break;
            case PlayedMove::Kind::Continue: took = play->Continue(move.amount); break;
        }
        // Has to come before the test of took: a swipe or tap cut short by the limit can still
        // return true.
        if (play->Exhausted()) return Refused("over the step cap", index, play->Steps());
        if (!took) return Refused("move " + std::to_string(index) + " does nothing on the board", index, play->Steps());
    }
    if (!play->Won()) return Refused("the moves do not win the level", index, play->Steps());
    return {true, {}, index, play->Steps()};
}

}  // namespace Match3::GameLogic
