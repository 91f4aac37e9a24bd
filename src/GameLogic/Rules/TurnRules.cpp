// Swipe decisions, match checks and applying the groups found.
#include "GameLogic/Rules/TurnRules.h"

#include "GameLogic/Rules/ObstacleSystem.h"
#include "GameLogic/Rules/SwapValidator.h"
#include "PowerUps/PowerUpSpawner.h"

namespace Match3::GameLogic {

using Grid::Cell;
using Grid::CellPos;
using Grid::CellType;

// Empty is on the list, so a swipe into a gap comes out as Refused rather than Ignored. Vases are
// not: a cube may trade places with one if that makes a match.
bool TurnRules::Immovable(CellType t) {
    return t == CellType::Empty || t == CellType::Box || t == CellType::Stone || t == CellType::Ice2 ||
           t == CellType::Ice1;
}

// Box, Stone and Empty are missing because Classify has already refused them through Immovable. A
// caller asking this alone must test those itself.
bool TurnRules::RefusedByLightBall(CellType t) {
    return t == CellType::Vase1 || t == CellType::Vase2 || t == CellType::Ice2 || t == CellType::Ice1;
}

// The inequality of the two tests means exactly one cell is a light ball: two light balls give
// true != true, which is false, so that pair is no combination here.
bool TurnRules::IsLightBallCombo(CellType a, CellType b) {
    return (a == CellType::LightBall) != (b == CellType::LightBall) && a != CellType::Lightning &&
           b != CellType::Lightning;
}

namespace {

// The swipe decision up to the match test, which `matches` answers.
template <class Matches>
SwipeKind Classify(const Grid::GridModel& model, CellPos from, CellPos to, Matches matches) {
    // The bounds come first because the cells are read by reference right after.
    if (!model.IsInBounds(from.y, from.x) || !model.IsInBounds(to.y, to.x) || from == to ||
        !SwapValidator().IsAdjacent(from, to)) {
        return SwipeKind::Ignored;
    }
    const Cell& cellFrom = model.GetCell(from.y, from.x);
    const Cell& cellTo = model.GetCell(to.y, to.x);
    const CellType a = cellFrom.Type;
    const CellType b = cellTo.Type;
    if (TurnRules::Immovable(a) || TurnRules::Immovable(b)) return SwipeKind::Refused;
    // Light balls are decided before the general power-up test, so that a vase partner gets its
    // refusal whichever of the two cells was swiped.
    if (a == CellType::LightBall) return TurnRules::RefusedByLightBall(b) ? SwipeKind::Refused : SwipeKind::PowerUp;
    if (b == CellType::LightBall) return TurnRules::RefusedByLightBall(a) ? SwipeKind::Refused : SwipeKind::PowerUp;
    if (cellFrom.IsPowerUp() || cellTo.IsPowerUp()) return SwipeKind::PowerUp;
    // One cube is enough to go on to the match test; only a pair without any is ignored.
    if (!cellFrom.IsCube() && !cellTo.IsCube()) return SwipeKind::Ignored;
    // The match test is called only here, so swipes settled by the cell types alone never pay for
    // it.
    return matches() ? SwipeKind::Matching : SwipeKind::Refused;
}

}  // namespace

SwipeKind TurnRules::ClassifySwipe(const Grid::GridModel& model, CellPos from, CellPos to) {
    return Classify(model, from, to, [&] { return SwapValidator().WouldProduceMatch(model, from, to); });
}

SwipeKind TurnRules::ClassifySwipe(const Grid::GridModel& model, const ColourGrid& colours, CellPos from, CellPos to) {
    if (!model.IsInBounds(from.y, from.x) || !model.IsInBounds(to.y, to.x) || !SwapValidator().IsAdjacent(from, to)) {
        return SwipeKind::Ignored;
    }
    // The answer comes from the grid, not the model, so the colours must have been read from the
    // board as it stands now.
    return ClassifyNeighbours(colours, from, to);
}

std::vector<MatchGroup> TurnRules::MatchesAfterSwap(const Grid::GridModel& model, CellPos from, CellPos to) const {
    std::vector<MatchGroup> groups;
    MatchesAfterSwap(model, from, to, groups);
    return groups;
}

void TurnRules::MatchesAfterSwap(const Grid::GridModel& model, CellPos from, CellPos to,
                                 std::vector<MatchGroup>& groups) const {
    // A settled board holds no match, so every match now runs through one of the swapped cells.
    const CellPos swapped[] = {to, from};
    // The model must already hold the exchanged cells.
    _finder.FindMatchesThrough(model, swapped, groups, to, from);
    const bool vertical = to.x == from.x;
    for (MatchGroup& group : groups) {
        if (group.Shape != MatchShape::HLine4 && group.Shape != MatchShape::VLine4) continue;
        // A swipe from x 3, y 4 to x 3, y 5 keeps its column, so even a horizontal run of four is
        // marked VLine4 and yields a vertical rocket. Other shapes keep what the finder gave them.
        group.Shape = vertical ? MatchShape::VLine4 : MatchShape::HLine4;
        group.PowerUpToSpawn = vertical ? CellType::VerticalRocket : CellType::HorizontalRocket;
    }
}

std::vector<MatchGroup> TurnRules::MatchesAfterFalls(const Grid::GridModel& model, std::span<const FallMove> falls,
                                                     std::span<const CellPos> filled) const {
    std::vector<MatchGroup> groups;
    MatchesAfterFalls(model, falls, filled, groups);
    return groups;
}

void TurnRules::MatchesAfterFalls(const Grid::GridModel& model, std::span<const FallMove> falls,
                                  std::span<const CellPos> filled, std::vector<MatchGroup>& groups) const {
    // The list is a shared mutable member, so two threads must not run this on one TurnRules,
    // const though it is.
    _changed.clear();
    // Only landing cells are listed; a cell left behind counts only if something else lands or
    // appears in it.
    for (const FallMove& fall : falls) _changed.push_back({fall.Col, fall.ToRow});
    _changed.insert(_changed.end(), filled.begin(), filled.end());
    // Past a quarter of the board one sweep over it all is the cheaper way to the same groups.
    if (_changed.size() * 4 > model.Cells().size()) {
        // On 81 cells, 20 changed ones give 80 and are searched one by one, while 21 give 84 and
        // bring the full sweep.
        _finder.FindAllMatches(model, groups);
    } else {
        _finder.FindMatchesThrough(model, _changed, groups);
    }
}

void TurnRules::ApplyGroups(const std::vector<MatchGroup>& groups, BoardEdit& board) const {
    const PowerUps::PowerUpSpawner spawner;
    const ObstacleSystem obstacles;
    for (const MatchGroup& group : groups) {
        spawner.ProcessMatchGroup(group, board, _emptied);
        // This needs the cells the spawner has just reported for the same group, so the two calls
        // cannot trade places or be split into separate loops.
        obstacles.ProcessAdjacentObstacles(_emptied, board);
    }
}

}  // namespace Match3::GameLogic
