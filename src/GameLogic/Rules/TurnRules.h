// The pieces of a turn without its animations: what a swipe is (refused, ignored, a match, a power-up
// blast or a light-ball combination), the match checks, and applying the groups found. The turn
// player (TurnPlay) puts them in the turn's order.
#pragma once

#include <span>
#include <vector>

#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/FallMove.h"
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
        return ClassifyNeighboursAt(colours, colours.IndexOf(from), colours.IndexOf(to));
    }
    // The same by the two cells' places in the grid (ColourGrid::IndexOf).
    static SwipeKind ClassifyNeighboursAt(const ColourGrid& colours, std::size_t a, std::size_t b) {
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

private:
    MatchFinder _finder;
    mutable std::vector<Grid::CellPos> _emptied;  // a group's emptied cells, while it is applied
    mutable std::vector<Grid::CellPos> _changed;  // the cells MatchesAfterFalls looks through
};

}  // namespace Match3::GameLogic
