// One attempt at a level played whole, without a view: the board drawn from the attempt's seed, the
// initial settle, then each swipe, tap, placed booster and bought continue carried out to the end of
// its turn by the turn player, whose steps run back to back. The seed, the streak and the moves
// alone decide every board, so a result can be checked by playing it again.
#pragma once

#include <cstdint>
#include <limits>

#include "GameLogic/Rules/TurnPlay.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"
#include "Grid/LevelData.h"
#include "Grid/LevelStream.h"

namespace Match3::GameLogic {

// Told what a play does as it does it: the board once it is built, then every step the turn player
// carries out (the step's data is read from the player within the call).
class LevelPlayWatcher {
public:
    virtual ~LevelPlayWatcher() = default;
    virtual void Built(const Grid::GridModel& model) = 0;
    virtual void Stepped(TurnPlay::Step step, const TurnPlay& play) = 0;
};

class LevelPlay {
public:
    using Goals = TurnPlay::Goals;

    // Builds the board and runs the initial settle, stopping once `stepLimit` match checks, falls and
    // refills have run. Throws std::invalid_argument for a level whose board cannot be built. The
    // watcher (optional) must outlive the play.
    LevelPlay(const Grid::LevelData& level, std::uint64_t seed, int streak, std::int64_t stepLimit = std::numeric_limits<std::int64_t>::max(),
              LevelPlayWatcher* watcher = nullptr);
    // A copy plays on from the same point with a board and a stream of its own, unwatched.
    LevelPlay(const LevelPlay& other) : _stream(other._stream), _model(other._model), _play(other._play) {
        _play.Rebind(_model, _stream);
    }
    LevelPlay& operator=(const LevelPlay&) = delete;

    // What a move did. Every move reports false and changes nothing once the level is won, and while
    // it is lost (out of moves) until a continue is bought.
    // A swipe: false when it was ignored or refused (no move used; the board only ends a turn).
    bool Swipe(Grid::CellPos from, Grid::CellPos to);
    // A tap: false when the cell holds no power-up.
    bool Tap(Grid::CellPos pos);
    // A booster placed between turns on a cube: false anywhere else. Uses no move.
    bool Place(Grid::CellType type, Grid::CellPos pos) { return _play.Place(type, pos); }
    // Bought moves: false after a win, past the step limit or for an amount below 1; otherwise the moves
    // are added and a lost board is open again.
    bool Continue(int amount);

    bool Won() const { return _play.Won(); }
    // Out of moves and not won: waiting for a continue.
    bool Lost() const { return _play.Lost(); }
    std::int32_t MovesRemaining() const { return _play.MovesRemaining(); }
    const Goals& GoalsRemaining() const { return _play.GoalsRemaining(); }
    const Grid::GridModel& Model() const { return _model; }
    bool SuperActive() const { return _play.SuperActive(); }
    // Match checks, falls and refills run so far: the work a replay has cost.
    std::int64_t Steps() const { return _play.Steps(); }
    // The step limit cut a turn short: the board is left mid-turn and takes no more moves.
    bool Exhausted() const { return _play.Exhausted(); }
    // The turn player, for what its last step or placement changed.
    const TurnPlay& Turn() const { return _play; }

private:
    static Grid::GridModel& Built(Grid::GridModel& model, const Grid::LevelData& level, Grid::LevelStream& stream);
    // Runs the turn begun to its end.
    void Run();

    Grid::LevelStream _stream;
    Grid::GridModel _model;
    TurnPlay _play;
    LevelPlayWatcher* _watcher = nullptr;
};

}  // namespace Match3::GameLogic
