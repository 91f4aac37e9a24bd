// A level's turns in their one order, step by step, on a board it is given: what a swipe or a tap
// sets off (the swap, the blast with its chain, light-ball combinations, matches, obstacles, falls,
// refills and cascades), the goal check, and the end of a turn (the rescue shuffle, the starter
// gifts). Each Next() carries out one step on the board and says what it was, with the cells it
// touched, so the turn engine can show it before it asks for the next one; a player without a view
// runs the steps back to back. The board is final for a step as soon as Next() returns it. A preview
// player runs the same steps for a bot's trial moves, stopping where the board settles.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "GameLogic/Rules/BlastPlanner.h"
#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/FallMove.h"
#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/MatchGroup.h"
#include "GameLogic/Rules/TurnRules.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"
#include "Grid/LevelStream.h"

namespace Match3::GameLogic {

class TurnPlay {
public:
    using Goals = std::vector<std::pair<Grid::CellType, std::int32_t>>;

    // What one step did; the data it names stays valid until the next call to Next().
    enum class Step : std::uint8_t {
        MoveUsed,     // a move was spent (a match was found after the swap, or a power-up was set off)
        Activated,    // power-ups fired: Fired(), the swiped or tapped one first, then the chain's
        Swapped,      // From() and To() exchanged their cells
        Refused,      // the swap of From() and To() is refused: shown and taken back, nothing changed
        SwappedBack,  // the swap matched nothing and is undone (no move used)
        Highlighted,  // a light ball's Targets() light up one after another; Changes() holds each
                      // target's transformation in the same order when they transform
        Cleared,      // cells cleared, obstacles hit, power-ups made: Changes()
        Effects,      // rocket Beams() and TNT Rings() play before anything falls
        Fell,         // Falls(), bottom-up per column
        Refilled,     // new cubes at Spawned(), column by column from the top down
        Settled,      // nothing matches any more: the goals are checked next
        Won,          // the goals are met: the level is over
        Lost,         // no move is left: the board waits for a continue
        Reshuffled,   // the board had no move and its cubes were recoloured
        Gifted,       // the streak's starter power-ups: Changes()
        Done,         // the turn is over; also what Next() says while no turn runs
    };

    // The board as the level starts (its goals are counted from it), the level's moves and the
    // player's win streak; both the board and the stream must outlive the player.
    TurnPlay(Grid::GridModel& model, Grid::LevelStream& stream, std::int32_t moves, int streak,
             std::int64_t stepLimit = std::numeric_limits<std::int64_t>::max());
    // A player of trial moves on `model` (which must outlive it): each turn stops once the board
    // settles, before the goal check and the turn's end, and nothing refills, since the cubes to come
    // are unknown. Nothing is drawn from a stream: the rockets a light ball makes of its targets
    // alternate horizontal and vertical, starting horizontal. No moves or goals are counted, and no
    // rings or beams are collected for a view, so no Effects step comes.
    static TurnPlay Preview(Grid::GridModel& model, bool superActive) { return TurnPlay(model, superActive); }

    // A turn begins with one of these and runs through Next() until it says Done. A move while a
    // turn runs, after the win, or while the level is lost is not taken (false, nothing changed).
    // The first turn: the level's initial settle.
    void BeginSettle();
    // Matching and PowerUp start a turn that uses a move; Refused and Ignored start a turn that only
    // ends (the refusal shown first); nothing starts when the swipe is not taken.
    std::optional<SwipeKind> BeginSwipe(Grid::CellPos from, Grid::CellPos to);
    // The same for a swipe judged already on this very board: `kind` is what ClassifySwipe says of it.
    bool BeginJudgedSwipe(Grid::CellPos from, Grid::CellPos to, SwipeKind kind);
    // A tapped power-up; false when the cell holds none.
    bool BeginTap(Grid::CellPos pos);
    // Bought moves: false after a win, past the step limit or for an amount below 1. Otherwise the
    // moves are added and a lost board is open again; outside a turn a turn's end begins (the rescue,
    // then any gift still owed), within one that turn ends as it would.
    bool Continue(int amount);
    // Moves added while the board is busy with a turn of its own, or before its first: no turn's end
    // begins. Ignored after a win or for an amount below 1.
    void AddMoves(int amount);
    // A booster placed between turns on a cube: false anywhere else; the change is in Changes().
    bool Place(Grid::CellType type, Grid::CellPos pos);

    Step Next();

    // A copy of a player goes on with the copy's board and stream from here.
    void Rebind(Grid::GridModel& model, Grid::LevelStream& stream) {
        _model = &model;
        _stream = &stream;
        _unsettled = AllColumns;
        _fallen = AllColumns;
    }

    // Previews: the board as each turn begins holds nothing that can fall, even when its owner has
    // written it since the last step (a player otherwise looks at every column of such a board), so
    // the falls are looked for only in the columns the turn's own steps change.
    void SetSettled(bool settled) { _settledStart = settled; }

    // The streak as it stands now: it decides the stronger power-ups of the blasts to come and the
    // starter gifts still owed.
    void SetStreak(int streak);

    bool Running() const { return _phase != Phase::Idle; }
    bool Won() const { return _won; }
    bool Lost() const { return _lost; }
    // Neither won nor lost nor cut short: the board takes moves between turns.
    bool Open() const { return !_won && !_lost && !_exhausted; }
    std::int32_t MovesRemaining() const { return _moves; }
    const Goals& GoalsRemaining() const { return _goals; }
    bool SuperActive() const { return _superActive; }
    // Match checks, falls and refills run so far.
    std::int64_t Steps() const { return _steps; }
    // The step limit cut a turn short: the board is left mid-turn and takes no more moves.
    bool Exhausted() const { return _exhausted; }

    // The step's data.
    Grid::CellPos From() const { return _from; }
    Grid::CellPos To() const { return _to; }
    // The move used was a power-up's (a swap or a tap), not a match's.
    bool PowerUpMove() const { return _powerUpMove; }
    const std::vector<BoardChange>& Changes() const { return _changes; }
    const std::vector<FiredPowerUp>& Fired() const { return _fired; }
    const std::vector<Grid::CellPos>& Targets() const { return _targets; }
    // The targets turn into power-ups as they light up (rockets or TNTs), rather than only popping.
    bool TargetsTransform() const { return _transform; }
    const std::vector<FiredPowerUp>& Beams() const { return _beams; }
    const std::vector<Grid::CellPos>& Rings() const { return _rings; }
    const std::vector<FallMove>& Falls() const { return _falls; }
    const std::vector<Grid::CellPos>& Spawned() const { return _spawned; }

private:
    TurnPlay(Grid::GridModel& model, bool superActive);

    enum class Phase : std::uint8_t {
        Idle,
        SwipeStart,      // the swipe's first step
        PowerUpSwap,     // a power-up swap after its move: exchange, plan, announce
        TapStart,        // a tap's move
        TapPlan,         // then its plan and announcement
        ShowSwap,        // the power-up swap is shown, then _afterSwap
        LightBall,       // a light-ball combination after its swap
        LightBallShow,   // the targets light up, then the pop or the transformed blast
        PopBlast,        // the targets, the light ball and its partner go
        TransformedBlast,
        PlannedBlast,    // a planned swap or tap blast is cleared
        Effects,         // the blast's beams and rings, then the falls
        ApplyGroups,     // the matches found are cleared
        Fall,
        Refill,
        Match,           // the match check
        GoalCheck,
        EndTurn,
        Gifts,
    };

    // A board is at most MaxSide columns wide: every bit is every column.
    static constexpr std::uint64_t AllColumns = ~std::uint64_t{0};
    static_assert(Grid::GridModel::MaxSide <= 64);

    Step Advance();
    void Begin(Phase phase);
    // Counts one step; false once the limit is passed, which ends the turn where it is.
    bool CountStep();
    void ConsumeMove();
    // Counts the cleared obstacles among the changes toward the goals.
    void Tally();
    BoardEdit Edit() { return BoardEdit(*_model, std::move(_changes)); }
    // Takes the edit's steps; the columns they touched may have cells to fall.
    void Keep(BoardEdit& board);
    // Clears the cells (twice when asked) and counts what left toward the goals.
    void ClearArea(std::span<const Grid::CellPos> cells, bool twice = false);

    Grid::GridModel* _model;
    Grid::LevelStream* _stream;  // none for a preview player
    bool _preview = false;
    bool _settledStart = false;
    Goals _goals;
    std::int32_t _moves;
    int _streak = 0;
    bool _superActive = false;
    bool _goalMet = false;
    bool _won = false;
    bool _lost = false;
    bool _giftsGranted = false;
    bool _scanCleared = false;
    std::int64_t _steps = 0;
    std::int64_t _stepLimit;
    bool _exhausted = false;
    // The columns that may hold a cell with room below it (bit c for column c): every other column is
    // settled. Only the player's own steps are tracked; a board written by anyone else since the
    // last step (its write count moved) is looked at whole.
    std::uint64_t _unsettled = AllColumns;
    // The columns the last fall looked at: only they can have empty cells at the top.
    std::uint64_t _fallen = AllColumns;
    std::uint64_t _writesSeen = 0;

    // The turn in progress.
    Phase _phase = Phase::Idle;
    Phase _afterSwap = Phase::Idle;
    SwipeKind _swipe = SwipeKind::Ignored;
    bool _first = false;  // the next match check is the one right after the player's swap
    Grid::CellPos _from;
    Grid::CellPos _to;
    bool _powerUpMove = false;
    Grid::CellPos _lbPos;
    Grid::CellPos _partnerPos;
    Grid::Cell _partner{Grid::CellType::Empty, -1};
    bool _transform = false;
    BlastPlan _plan{0, 0};  // the planned blast, its memory kept from one blast to the next

    TurnRules _rules;
    GravitySystem _gravity;
    std::vector<MatchGroup> _groups;
    std::vector<BoardChange> _changes;
    std::vector<FiredPowerUp> _fired;
    std::vector<Grid::CellPos> _targets;
    std::vector<FiredPowerUp> _beams;
    std::vector<Grid::CellPos> _rings;
    std::vector<FallMove> _falls;
    std::vector<Grid::CellPos> _spawned;
    ColourGrid _colours;
};

}  // namespace Match3::GameLogic
