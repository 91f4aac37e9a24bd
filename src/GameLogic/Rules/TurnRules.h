// The pieces of a turn without its animations: what a swipe is (refused, ignored, a match, a power-up
// blast or a light-ball combination), the match checks, and applying the groups found. The turn
// player (TurnPlay) puts them in the turn's order; PlaySwipe and PlayTap run a whole move at once on
// a board without a refill, for a bot's trial moves on board copies.
#pragma once

#include <span>
#include <vector>

#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/FallMove.h"
#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "GameLogic/Rules/MatchGroup.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

enum class SwipeKind : std::uint8_t {
    Ignored,   // off the board, not neighbours, or two cells of which neither is a cube: nothing happens
    Refused,   // the swap is shown and taken back: no move is used
    Matching,  // two cells exchanged that form a match
    PowerUp,   // a power-up swap: blast, combination or light-ball combination, never taken back
};

class TurnRules {
public:
    // Cells a swipe never moves.
    static bool Immovable(Grid::CellType t);
    // Partners a light ball refuses to be swapped with.
    static bool RefusedByLightBall(Grid::CellType t);
    static SwipeKind ClassifySwipe(const Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to);
    // The same with the board's colours read beforehand, for a scan over many swipes.
    static SwipeKind ClassifySwipe(const Grid::GridModel& model, const ColourGrid& colours, Grid::CellPos from,
                                   Grid::CellPos to);
    // The same decision for two neighbours on the board, judged on the colour grid alone (inline: a
    // legal-move scan asks it for every pair of neighbours).
    static SwipeKind ClassifyNeighbours(const ColourGrid& colours, Grid::CellPos from, Grid::CellPos to) {
        const std::size_t a = colours.IndexOf(from);
        const std::size_t b = colours.IndexOf(to);
        if (!colours.CanBeSwappedAt(a) || !colours.CanBeSwappedAt(b)) return SwipeKind::Refused;
        if (colours.IsLightBallAt(a)) return colours.IsVaseAt(b) ? SwipeKind::Refused : SwipeKind::PowerUp;
        if (colours.IsLightBallAt(b)) return colours.IsVaseAt(a) ? SwipeKind::Refused : SwipeKind::PowerUp;
        if (colours.IsPowerUpAt(a) || colours.IsPowerUpAt(b)) return SwipeKind::PowerUp;
        if (!colours.IsCubeAt(a) && !colours.IsCubeAt(b)) return SwipeKind::Ignored;
        return colours.SwapMatchesAt(a, b) ? SwipeKind::Matching : SwipeKind::Refused;
    }
    // A swap of a light ball with anything but a light ball or a lightning: a light-ball combination.
    static bool IsLightBallCombo(Grid::CellType a, Grid::CellType b);

    // The matches right after the player's swap on a settled board, the rocket of a line of four turned
    // to follow the swipe rather than the run the finder saw. Only the swapped cells are looked at.
    std::vector<MatchGroup> MatchesAfterSwap(const Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to) const;
    std::vector<MatchGroup> Matches(const Grid::GridModel& model) const { return _finder.FindAllMatches(model); }
    // What Matches would find on a board whose last scan's groups have all been cleared since, when
    // only these falls and new cubes have changed it: looked for through their cells alone.
    std::vector<MatchGroup> MatchesAfterFalls(const Grid::GridModel& model, std::span<const FallMove> falls,
                                              std::span<const Grid::CellPos> filled) const;
    // The three above into `groups` (replacing what it held, its memory used again).
    void MatchesAfterSwap(const Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to,
                          std::vector<MatchGroup>& groups) const;
    void Matches(const Grid::GridModel& model, std::vector<MatchGroup>& groups) const {
        _finder.FindAllMatches(model, groups);
    }
    void MatchesAfterFalls(const Grid::GridModel& model, std::span<const FallMove> falls,
                           std::span<const Grid::CellPos> filled, std::vector<MatchGroup>& groups) const;
    // Applies the groups in order: pops and power-ups, then each group's obstacle neighbours.
    void ApplyGroups(const std::vector<MatchGroup>& groups, BoardEdit& board) const;

    // A whole move on a board that nobody animates. There is no refill: the cubes to
    // come are unknown to a bot. Rockets a light ball makes of its targets alternate horizontal and
    // vertical, as the game draws them at random. `settled`: nothing on the board can fall, so the
    // falls are looked for only in the columns the move changed.
    struct MoveResult {
        bool Played = false;  // false: the move was refused or ignored and nothing changed
        int Cascades = 0;     // match checks after the move's own step that found something
    };
    MoveResult PlaySwipe(BoardEdit& board, Grid::CellPos from, Grid::CellPos to, bool superActive,
                         bool settled = false) const;
    // The same for a swipe judged already on this very board: `kind` is what ClassifySwipe says of it.
    MoveResult PlayJudgedSwipe(BoardEdit& board, Grid::CellPos from, Grid::CellPos to, SwipeKind kind,
                               bool superActive, bool settled) const;
    MoveResult PlayTap(BoardEdit& board, Grid::CellPos pos, bool superActive, bool settled = false) const;

private:
    // The blast of a power-up swap (its cells exchanged for good) or of a tapped power-up, before any
    // fall.
    void PlayPowerUpSwap(BoardEdit& board, Grid::CellPos from, Grid::CellPos to, bool superActive) const;
    void PlayTapBlast(BoardEdit& board, Grid::CellPos pos, bool superActive) const;
    void PlayLightBall(BoardEdit& board, Grid::CellPos lbPos, Grid::CellPos partnerPos, const Grid::Cell& partner,
                       bool superActive) const;
    // Falls and matches until nothing matches; `scanned`: the board's last full scan found groups
    // that have all been cleared since. `changes`: the board's first change of this move, when the
    // board was settled before it, so only the columns changed since can hold falls; else npos.
    int Cascade(BoardEdit& board, bool scanned, std::size_t changes) const;

    MatchFinder _finder;
    GravitySystem _gravity;
    mutable std::vector<FallMove> _falls;
    mutable std::vector<Grid::CellPos> _emptied;  // a group's emptied cells, while it is applied
    mutable std::vector<Grid::CellPos> _changed;  // the cells MatchesAfterFalls looks through
};

}  // namespace Match3::GameLogic
