// One move on a board copy, following the turn engine's order: the swap or tap, the blast or the
// matches, obstacle damage, then falls and cascades until nothing matches.
#include "Tools/TurnPreview.h"

#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Data/MendrelRewards.h"
#include "GameLogic/GravitySystem.h"
#include "GameLogic/MatchFinder.h"
#include "PowerUps/ComboResolver.h"

namespace Match3::Tools {
namespace {

using Grid::Cell;
using Grid::CellPos;
using Grid::CellType;
using PowerUps::ComboResolver;

// Cascades on a board without refills end quickly; the bound only guards against a rule change.
constexpr int MaxCascades = 64;

bool IsRocket(CellType t) { return ComboResolver::IsRocket(t); }

// Manhattan distance of every cell to the nearest obstacle.
std::vector<int> ObstacleDistances(const Grid::GridModel& board) {
    const int rows = board.Rows();
    const int cols = board.Columns();
    const auto index = [cols](CellPos p) { return static_cast<std::size_t>(p.y * cols + p.x); };
    std::vector<int> distance(static_cast<std::size_t>(rows * cols), -1);
    std::deque<CellPos> queue;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (board.GetCell(r, c)->IsObstacle()) {
                distance[index({c, r})] = 0;
                queue.push_back({c, r});
            }
        }
    }
    while (!queue.empty()) {
        const CellPos p = queue.front();
        queue.pop_front();
        for (const CellPos step : {CellPos{1, 0}, CellPos{-1, 0}, CellPos{0, 1}, CellPos{0, -1}}) {
            const CellPos n{p.x + step.x, p.y + step.y};
            if (!board.IsInBounds(n.y, n.x) || distance[index(n)] >= 0) continue;
            distance[index(n)] = distance[index(p)] + 1;
            queue.push_back(n);
        }
    }
    return distance;
}

// The copy's cells are unique to it, so the preview changes them in place rather than making new ones.
class Preview {
public:
    Preview(Grid::GridModel& board, const std::vector<int>& distance, PreviewTally& tally)
        : _board(board), _distance(distance), _tally(tally) {}

    void Run(const BotMove& move) {
        if (move.kind == BotMove::Kind::Tap) {
            Tap(move.from);
        } else if (At(move.from).IsPowerUp() || At(move.to).IsPowerUp()) {
            PowerUpSwap(move.from, move.to);
        } else {
            MatchingSwap(move.from, move.to);
        }
        Cascade();
        _tally.goalsMet = !AnyObstacle();
    }

private:
    const Grid::Cell& At(CellPos p) const { return *_board.GetCell(p.y, p.x); }
    void Set(CellPos p, CellType type, int color) {
        Grid::Cell& cell = *_board.GetCell(p.y, p.x);
        cell.Type = type;
        cell.ColorIndex = color;
    }
    void Vacate(CellPos p) { Set(p, CellType::Empty, -1); }
    void Exchange(CellPos a, CellPos b) {
        auto ca = _board.GetCell(a.y, a.x);
        auto cb = _board.GetCell(b.y, b.x);
        _board.SetCellSilent(a.y, a.x, std::move(cb));
        _board.SetCellSilent(b.y, b.x, std::move(ca));
    }

    std::size_t Index(CellPos p) const {
        return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(_board.Columns()) + static_cast<std::size_t>(p.x);
    }

    void CountCube(CellPos p) {
        ++_tally.cubesCleared;
        const int d = _distance[Index(p)];
        if (d > 0) _tally.nearGoals += 1.0 / d;
    }

    // One hit, as the obstacle rules step each kind down.
    void Hit(CellPos p) {
        const CellType t = At(p).Type;
        if (!Cell::IsObstacleType(t)) return;
        ++_tally.obstacleHits;
        if (t == CellType::Vase1) {
            Set(p, CellType::Vase2, -1);
        } else if (t == CellType::Ice2) {
            Set(p, CellType::Ice1, -1);
        } else {
            Vacate(p);
            ++_tally.obstaclesCleared;
        }
    }

    // Cleared cubes hit the obstacles beside them (stones excepted), each once per call.
    void HitNeighbours(const std::vector<CellPos>& cleared) {
        std::unordered_set<CellPos> hit;
        for (const CellPos p : cleared) {
            for (const CellPos step : {CellPos{0, 1}, CellPos{0, -1}, CellPos{-1, 0}, CellPos{1, 0}}) {
                const CellPos n{p.x + step.x, p.y + step.y};
                if (!_board.IsInBounds(n.y, n.x) || hit.contains(n)) continue;
                const CellType t = At(n).Type;
                if (!Cell::IsObstacleType(t) || t == CellType::Stone) continue;
                hit.insert(n);
                Hit(n);
            }
        }
    }

    void ClearArea(const std::vector<CellPos>& cells) {
        std::vector<CellPos> cubes;
        for (const CellPos p : cells) {
            const Grid::Cell& c = At(p);
            if (c.IsObstacle()) {
                Hit(p);
            } else if (!c.IsEmpty()) {
                if (c.IsCube()) {
                    cubes.push_back(p);
                    CountCube(p);
                } else {
                    ++_tally.powerUpsUsed;
                }
                Vacate(p);
            }
        }
        HitNeighbours(cubes);
    }

    // The blast area with every power-up inside it firing once (skip: the ones the player fired).
    std::vector<CellPos> ExpandChain(const std::vector<CellPos>& seeds, const std::vector<CellPos>& skip) const {
        std::vector<CellPos> result;
        std::unordered_set<CellPos> seen;
        std::deque<CellPos> queue;
        for (const CellPos p : seeds) {
            if (seen.insert(p).second) {
                result.push_back(p);
                queue.push_back(p);
            }
        }
        const std::unordered_set<CellPos> skipSet(skip.begin(), skip.end());
        while (!queue.empty()) {
            const CellPos p = queue.front();
            queue.pop_front();
            if (skipSet.contains(p)) continue;
            const Grid::Cell& c = At(p);
            if (!c.IsPowerUp()) continue;
            for (const CellPos q : ComboResolver::Single(c, _board)->GetAffectedCells(p, _board)) {
                if (seen.insert(q).second) {
                    result.push_back(q);
                    queue.push_back(q);
                }
            }
        }
        return result;
    }

    std::vector<CellPos> CubesOf(int color, int second, CellPos leaveOutA, CellPos leaveOutB) const {
        std::vector<CellPos> cells;
        for (int r = 0; r < _board.Rows(); ++r) {
            for (int c = 0; c < _board.Columns(); ++c) {
                const CellPos p{c, r};
                const Grid::Cell& cell = At(p);
                if (p == leaveOutA || p == leaveOutB || !cell.IsCube()) continue;
                if (cell.ColorIndex == color || cell.ColorIndex == second) cells.push_back(p);
            }
        }
        return cells;
    }

    int SecondColour(int color) const {
        return Data::MendrelRewards::SuperActive() ? ComboResolver::SecondColor(_board, color) : -2;
    }

    void Tap(CellPos pos) {
        const Grid::Cell cell = At(pos);
        if (!cell.IsPowerUp()) return;
        if (cell.Type == CellType::LightBall) {
            const int color = ComboResolver::MostCommonColorIndex(_board);
            auto area = CubesOf(color, SecondColour(color), pos, pos);
            area.push_back(pos);
            ClearArea(area);
            return;
        }
        std::vector<CellPos> seeds{pos};
        for (const CellPos p : ComboResolver::Single(cell, _board)->GetAffectedCells(pos, _board)) seeds.push_back(p);
        ClearArea(ExpandChain(seeds, {pos}));
    }

    void PowerUpSwap(CellPos from, CellPos to) {
        const Grid::Cell cellFrom = At(from);
        const Grid::Cell cellTo = At(to);
        Exchange(from, to);
        const bool fromIsLB = cellFrom.Type == CellType::LightBall;
        const bool toIsLB = cellTo.Type == CellType::LightBall;
        const bool lightning = cellFrom.Type == CellType::Lightning || cellTo.Type == CellType::Lightning;
        if (fromIsLB != toIsLB && !lightning) {
            LightBallCombo(fromIsLB ? to : from, fromIsLB ? from : to, fromIsLB ? cellTo : cellFrom);
            return;
        }
        const auto strategy = ComboResolver::Resolve(cellFrom, cellTo, from, to, _board);
        CellPos origin = to;
        std::vector<CellPos> skip;
        if (!cellFrom.IsPowerUp()) {
            origin = from;
            skip = {from};
        } else if (!cellTo.IsPowerUp()) {
            skip = {to};
        } else {
            skip = {from, to};
        }
        std::vector<CellPos> seeds = skip;
        for (const CellPos p : strategy->GetAffectedCells(origin, _board)) seeds.push_back(p);
        const auto area = ExpandChain(seeds, skip);
        ClearArea(area);
        if (fromIsLB && toIsLB && Data::MendrelRewards::SuperActive()) ClearArea(area);
    }

    // A light ball (now at lbPos) swapped with a non-light-ball partner (now at partnerPos).
    void LightBallCombo(CellPos lbPos, CellPos partnerPos, const Grid::Cell& partner) {
        const int color = partner.IsCube() ? partner.ColorIndex : ComboResolver::MostCommonColorIndex(_board);
        const auto targets = CubesOf(color, SecondColour(color), lbPos, partnerPos);
        std::vector<CellPos> area = targets;
        area.push_back(lbPos);
        area.push_back(partnerPos);
        if (IsRocket(partner.Type) || partner.Type == CellType::TNT) {
            // Each target turns into the partner's kind and fires; rocket directions are random in
            // play, so the preview alternates them.
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const CellPos t = targets[i];
                if (partner.Type == CellType::TNT) {
                    for (int dy = -2; dy <= 2; ++dy) {
                        for (int dx = -2; dx <= 2; ++dx) area.push_back({t.x + dx, t.y + dy});
                    }
                } else if (i % 2 == 0) {
                    for (int c = 0; c < _board.Columns(); ++c) area.push_back({c, t.y});
                } else {
                    for (int r = 0; r < _board.Rows(); ++r) area.push_back({t.x, r});
                }
            }
        }
        std::vector<CellPos> unique;
        std::unordered_set<CellPos> seen;
        for (const CellPos p : area) {
            if (_board.IsInBounds(p.y, p.x) && seen.insert(p).second) unique.push_back(p);
        }
        ClearArea(unique);
    }

    void MatchingSwap(CellPos from, CellPos to) {
        Exchange(from, to);
        auto groups = _finder.FindAllMatches(_board, to, from);
        const bool vertical = from.x == to.x;
        for (auto& group : groups) {
            if (group.Shape == GameLogic::MatchShape::HLine4 || group.Shape == GameLogic::MatchShape::VLine4) {
                group.Shape = vertical ? GameLogic::MatchShape::VLine4 : GameLogic::MatchShape::HLine4;
                group.PowerUpToSpawn = vertical ? CellType::VerticalRocket : CellType::HorizontalRocket;
            }
        }
        ApplyGroups(groups);
    }

    void ApplyGroups(const std::vector<GameLogic::MatchGroup>& groups) {
        for (const auto& group : groups) {
            std::vector<CellPos> emptied;
            const bool spawn = group.PowerUpToSpawn.has_value();
            for (const CellPos p : group.Cells) {
                if (spawn && p == group.PowerUpSpawnCell) continue;
                if (At(p).IsCube()) CountCube(p);
                Vacate(p);
                emptied.push_back(p);
            }
            if (spawn) {
                Set(group.PowerUpSpawnCell, *group.PowerUpToSpawn, -1);
                ++_tally.made[static_cast<std::size_t>(*group.PowerUpToSpawn)];
            }
            HitNeighbours(emptied);
        }
    }

    void Cascade() {
        for (int i = 0; i < MaxCascades; ++i) {
            auto falls = _gravity.CalculateFalls(_board);
            _gravity.ApplyFalls(_board, falls);
            const auto groups = _finder.FindAllMatches(_board);
            if (groups.empty()) return;
            ++_tally.cascades;
            ApplyGroups(groups);
        }
    }

    bool AnyObstacle() const {
        for (int r = 0; r < _board.Rows(); ++r) {
            for (int c = 0; c < _board.Columns(); ++c) {
                if (_board.GetCell(r, c)->IsObstacle()) return true;
            }
        }
        return false;
    }

    Grid::GridModel& _board;
    const std::vector<int>& _distance;
    PreviewTally& _tally;
    GameLogic::MatchFinder _finder;
    GameLogic::GravitySystem _gravity;
};

}  // namespace

Grid::GridModel TurnPreview::Copy(const Grid::GridModel& model) {
    Grid::GridModel copy;
    copy.Resize(model.Rows(), model.Columns());
    for (int r = 0; r < model.Rows(); ++r) {
        for (int c = 0; c < model.Columns(); ++c) {
            const auto& cell = *model.GetCell(r, c);
            copy.SetCellSilent(r, c, Cell::Make(cell.Type, cell.ColorIndex));
        }
    }
    return copy;
}

TurnPreview::TurnPreview(const Grid::GridModel& start)
    : _start(Copy(start)), _board(Copy(start)), _distance(ObstacleDistances(start)) {}

PreviewTally TurnPreview::Play(const BotMove& move) {
    for (int r = 0; r < _start.Rows(); ++r) {
        for (int c = 0; c < _start.Columns(); ++c) {
            const Grid::Cell& from = *_start.GetCell(r, c);
            Grid::Cell& to = *_board.GetCell(r, c);
            to.Type = from.Type;
            to.ColorIndex = from.ColorIndex;
        }
    }
    PreviewTally tally;
    Preview(_board, _distance, tally).Run(move);
    return tally;
}

}  // namespace Match3::Tools
