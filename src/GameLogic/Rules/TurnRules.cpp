// Swipe decisions and whole moves on an unanimated board.
#include "GameLogic/Rules/TurnRules.h"


#include "GameLogic/Rules/BlastPlanner.h"
#include "GameLogic/Rules/LightBallRules.h"
#include "GameLogic/Rules/ObstacleSystem.h"
#include "GameLogic/Rules/SwapValidator.h"
#include "PowerUps/ComboResolver.h"
#include "PowerUps/PowerUpSpawner.h"

namespace Match3::GameLogic {

using Grid::Cell;
using Grid::CellPos;
using Grid::CellType;

namespace {

// Cascades on a board without refills end quickly; the bound only guards against a rule change.
constexpr int MaxCascades = 64;
// Cascade's mark for a board that may not be settled: the first gravity pass looks at every column.
constexpr std::size_t WholeBoard = static_cast<std::size_t>(-1);

}  // namespace

bool TurnRules::Immovable(CellType t) {
    return t == CellType::Empty || t == CellType::Box || t == CellType::Stone || t == CellType::Ice2 ||
           t == CellType::Ice1;
}

bool TurnRules::RefusedByLightBall(CellType t) {
    return t == CellType::Vase1 || t == CellType::Vase2 || t == CellType::Ice2 || t == CellType::Ice1;
}

bool TurnRules::IsLightBallCombo(CellType a, CellType b) {
    return (a == CellType::LightBall) != (b == CellType::LightBall) && a != CellType::Lightning &&
           b != CellType::Lightning;
}

namespace {

// The swipe decision up to the match test, which `matches` answers.
template <class Matches>
SwipeKind Classify(const Grid::GridModel& model, CellPos from, CellPos to, Matches matches) {
    if (!model.IsInBounds(from.y, from.x) || !model.IsInBounds(to.y, to.x) || from == to ||
        !SwapValidator().IsAdjacent(from, to)) {
        return SwipeKind::Ignored;
    }
    const Cell& cellFrom = model.GetCell(from.y, from.x);
    const Cell& cellTo = model.GetCell(to.y, to.x);
    const CellType a = cellFrom.Type;
    const CellType b = cellTo.Type;
    if (TurnRules::Immovable(a) || TurnRules::Immovable(b)) return SwipeKind::Refused;
    if (a == CellType::LightBall) return TurnRules::RefusedByLightBall(b) ? SwipeKind::Refused : SwipeKind::PowerUp;
    if (b == CellType::LightBall) return TurnRules::RefusedByLightBall(a) ? SwipeKind::Refused : SwipeKind::PowerUp;
    if (cellFrom.IsPowerUp() || cellTo.IsPowerUp()) return SwipeKind::PowerUp;
    if (!cellFrom.IsCube() && !cellTo.IsCube()) return SwipeKind::Ignored;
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
    _finder.FindMatchesThrough(model, swapped, groups, to, from);
    const bool vertical = to.x == from.x;
    for (MatchGroup& group : groups) {
        if (group.Shape != MatchShape::HLine4 && group.Shape != MatchShape::VLine4) continue;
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
    _changed.clear();
    for (const FallMove& fall : falls) _changed.push_back({fall.Col, fall.ToRow});
    _changed.insert(_changed.end(), filled.begin(), filled.end());
    // Past a quarter of the board one sweep over it all is the cheaper way to the same groups.
    if (_changed.size() * 4 > model.Cells().size()) {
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
        obstacles.ProcessAdjacentObstacles(_emptied, board);
    }
}

TurnRules::MoveResult TurnRules::PlaySwipe(BoardEdit& board, CellPos from, CellPos to, bool superActive,
                                           bool settled) const {
    return PlayJudgedSwipe(board, from, to, ClassifySwipe(board.Model(), from, to), superActive, settled);
}

TurnRules::MoveResult TurnRules::PlayJudgedSwipe(BoardEdit& board, CellPos from, CellPos to, SwipeKind kind,
                                                 bool superActive, bool settled) const {
    Grid::GridModel& model = board.Model();
    // Exchanging two cells that can both fall keeps a settled column settled: only the changes count.
    const std::size_t changes = settled ? board.Changes().size() : WholeBoard;
    switch (kind) {
        case SwipeKind::Ignored:
        case SwipeKind::Refused: return {};
        case SwipeKind::PowerUp: PlayPowerUpSwap(board, from, to, superActive); break;
        case SwipeKind::Matching: {
            model.SwapCells(from.y, from.x, to.y, to.x);
            ApplyGroups(MatchesAfterSwap(model, from, to), board);
            return {true, Cascade(board, true, changes)};
        }
    }
    return {true, Cascade(board, false, changes)};
}

TurnRules::MoveResult TurnRules::PlayTap(BoardEdit& board, CellPos pos, bool superActive, bool settled) const {
    const Grid::GridModel& model = board.Model();
    if (!model.IsInBounds(pos.y, pos.x) || !model.GetCell(pos.y, pos.x).IsPowerUp()) return {};
    const std::size_t changes = settled ? board.Changes().size() : WholeBoard;
    PlayTapBlast(board, pos, superActive);
    return {true, Cascade(board, false, changes)};
}

void TurnRules::PlayTapBlast(BoardEdit& board, CellPos pos, bool superActive) const {
    const Grid::GridModel& model = board.Model();
    const Cell cell = model.GetCell(pos.y, pos.x);
    if (cell.Type == CellType::LightBall) {
        const auto targets = LightBallRules::Targets(model, cell, pos, pos, superActive);
        const OrderedCellSet area = LightBallRules::PopArea(model, targets, pos, pos);
        BlastPlanner::Clear(board, area.Items());
    } else {
        const BlastPlan plan = BlastPlanner(superActive).PlanTap(model, pos, cell);
        BlastPlanner::Clear(board, plan.Cells.Items());
    }
}

void TurnRules::PlayPowerUpSwap(BoardEdit& board, CellPos from, CellPos to, bool superActive) const {
    Grid::GridModel& model = board.Model();
    const Cell cellFrom = model.GetCell(from.y, from.x);
    const Cell cellTo = model.GetCell(to.y, to.x);
    model.SwapCells(from.y, from.x, to.y, to.x);
    if (IsLightBallCombo(cellFrom.Type, cellTo.Type)) {
        const bool fromIsLB = cellFrom.Type == CellType::LightBall;
        PlayLightBall(board, fromIsLB ? to : from, fromIsLB ? from : to, fromIsLB ? cellTo : cellFrom, superActive);
        return;
    }
    const BlastPlan plan = BlastPlanner(superActive).PlanSwap(model, from, to, cellFrom, cellTo);
    BlastPlanner::Clear(board, plan.Cells.Items());
    if (plan.ClearTwice) BlastPlanner::Clear(board, plan.Cells.Items());
}

void TurnRules::PlayLightBall(BoardEdit& board, CellPos lbPos, CellPos partnerPos, const Cell& partner,
                              bool superActive) const {
    const Grid::GridModel& model = board.Model();
    const auto targets = LightBallRules::Targets(model, partner, lbPos, partnerPos, superActive);
    const auto combo = LightBallRules::ComboWith(partner.Type);
    if (combo == LightBallRules::Combo::Rockets || combo == LightBallRules::Combo::TNTs) {
        bool horizontal = true;
        for (const CellPos t : targets) {
            CellType type = CellType::TNT;
            if (combo == LightBallRules::Combo::Rockets) {
                type = horizontal ? CellType::HorizontalRocket : CellType::VerticalRocket;
                horizontal = !horizontal;
            }
            board.Restyle(t, type);
        }
        const OrderedCellSet area = LightBallRules::TransformedArea(model, targets, lbPos, partnerPos, superActive);
        BlastPlanner::Clear(board, area.Items());
        return;
    }
    const OrderedCellSet area = LightBallRules::PopArea(model, targets, lbPos, partnerPos);
    BlastPlanner::Clear(board, area.Items());
}

int TurnRules::Cascade(BoardEdit& board, bool scanned, std::size_t changes) const {
    Grid::GridModel& model = board.Model();
    int cascades = 0;
    for (int i = 0; i < MaxCascades; ++i) {
        // A settled column stays settled until a change in it: every way a cell becomes empty, or
        // fixed where it was not, is a listed change. After one pass the whole board is settled.
        if (changes == WholeBoard) {
            _gravity.CalculateFalls(model, _falls);
        } else {
            const auto& listed = board.Changes();
            std::uint64_t columns = 0;
            for (std::size_t k = changes; k < listed.size(); ++k) columns |= std::uint64_t{1} << listed[k].Pos.x;
            _gravity.CalculateFalls(model, _falls, columns);
        }
        changes = board.Changes().size();
        _gravity.ApplyFalls(model, _falls);
        // Once every group of a scan is cleared, a cube that did not move cannot be part of a new
        // match: the match would have been found and cleared already. So only the fallen cubes can
        // complete a line or a square.
        const auto groups = scanned ? MatchesAfterFalls(model, _falls, {}) : _finder.FindAllMatches(model);
        scanned = true;
        if (groups.empty()) break;
        ++cascades;
        ApplyGroups(groups, board);
    }
    return cascades;
}

}  // namespace Match3::GameLogic
