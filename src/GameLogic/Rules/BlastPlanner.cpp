// Blast areas of power-up swaps and taps, their chain reactions, and clearing an area.
#include "GameLogic/Rules/BlastPlanner.h"

#include <array>
#include <vector>

#include "GameLogic/Rules/ObstacleSystem.h"
#include "PowerUps/ComboResolver.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;
using PowerUps::ComboResolver;

BlastPlan BlastPlanner::PlanSwap(const Grid::GridModel& model, CellPos from, CellPos to, const Grid::Cell& cellFrom,
                                 const Grid::Cell& cellTo) const {
    const auto strategy = ComboResolver::Resolve(cellFrom, cellTo, from, to, model, _superActive);
    BlastPlan plan(model.Rows(), model.Columns());
    OrderedCellSet skip(model.Rows(), model.Columns());
    CellPos origin = to;
    if (!cellFrom.IsPowerUp()) {
        origin = from;
        skip.Add(from);
    } else if (!cellTo.IsPowerUp()) {
        skip.Add(to);
    } else {
        skip.Add(from);
        skip.Add(to);
    }
    plan.Cells = skip;
    plan.Cells.AddAll(strategy->GetAffectedCells(origin, model));
    plan.Beams = SwapBeams(cellFrom, cellTo, from, to);
    ExpandChain(model, skip, plan.Cells, plan.Chained);
    for (const FiredPowerUp& fired : plan.Chained) {
        if (ComboResolver::IsRocket(fired.Type)) plan.Beams.push_back(fired);
    }
    if (cellFrom.Type == CellType::TNT && ComboResolver::IsRocket(cellTo.Type)) plan.TntExclude = to;
    if (ComboResolver::IsRocket(cellFrom.Type) && cellTo.Type == CellType::TNT) plan.TntExclude = from;
    plan.ClearTwice = cellFrom.Type == CellType::LightBall && cellTo.Type == CellType::LightBall && _superActive;
    return plan;
}

BlastPlan BlastPlanner::PlanTap(const Grid::GridModel& model, CellPos pos, const Grid::Cell& cell) const {
    BlastPlan plan(model.Rows(), model.Columns());
    OrderedCellSet skip(model.Rows(), model.Columns());
    skip.Add(pos);
    plan.Cells = skip;
    plan.Cells.AddAll(ComboResolver::Single(cell, model, _superActive)->GetAffectedCells(pos, model));
    if (ComboResolver::IsRocket(cell.Type)) plan.Beams.push_back({cell.Type, pos});
    ExpandChain(model, skip, plan.Cells, plan.Chained);
    for (const FiredPowerUp& fired : plan.Chained) {
        if (ComboResolver::IsRocket(fired.Type)) plan.Beams.push_back(fired);
    }
    return plan;
}

void BlastPlanner::ExpandChain(const Grid::GridModel& model, const OrderedCellSet& skip, OrderedCellSet& area,
                               std::vector<FiredPowerUp>& fired) const {
    // The area grows while it is walked: walk by index.
    for (std::size_t head = 0; head < area.Size(); ++head) {
        const CellPos p = area.Items()[head];
        if (skip.Contains(p) || !model.IsInBounds(p.y, p.x)) continue;
        const Grid::Cell& cell = model.GetCell(p.y, p.x);
        if (!cell.IsPowerUp()) continue;
        fired.push_back({cell.Type, p});
        area.AddAll(ComboResolver::Single(cell, model, _superActive)->GetAffectedCells(p, model));
    }
}

std::vector<FiredPowerUp> BlastPlanner::SwapBeams(const Grid::Cell& cellFrom, const Grid::Cell& cellTo, CellPos from,
                                                  CellPos to) {
    const bool fromRocket = ComboResolver::IsRocket(cellFrom.Type);
    const bool toRocket = ComboResolver::IsRocket(cellTo.Type);
    std::vector<FiredPowerUp> beams;
    if ((cellFrom.Type == CellType::TNT && toRocket) || (fromRocket && cellTo.Type == CellType::TNT)) {
        for (const int dy : {-1, 0, 1}) beams.push_back({CellType::HorizontalRocket, {to.x, to.y + dy}});
        for (const int dx : {-1, 0, 1}) beams.push_back({CellType::VerticalRocket, {to.x + dx, to.y}});
    } else if (fromRocket && toRocket) {
        beams.push_back({cellFrom.Type, to});
        beams.push_back({cellTo.Type, from});
    } else if (fromRocket) {
        beams.push_back({cellFrom.Type, to});
    } else if (toRocket) {
        beams.push_back({cellTo.Type, from});
    }
    return beams;
}

std::vector<CellPos> BlastPlanner::CollectTNTs(const Grid::GridModel& model, std::span<const CellPos> cells,
                                               std::optional<CellPos> exclude) {
    std::vector<CellPos> tnts;
    for (const CellPos p : cells) {
        if (exclude && *exclude == p) continue;
        if (model.IsInBounds(p.y, p.x) && model.GetCell(p.y, p.x).Type == CellType::TNT) tnts.push_back(p);
    }
    return tnts;
}

void BlastPlanner::Clear(BoardEdit& board, std::span<const CellPos> cells) {
    const ObstacleSystem obstacles;
    const Grid::GridModel& model = board.Model();
    // Most clears are a cell or a few at a time: their cubes fit a buffer on the stack.
    std::array<CellPos, 16> few;
    std::size_t fewCount = 0;
    std::vector<CellPos> many;
    for (const CellPos p : cells) {
        if (!model.IsInBounds(p.y, p.x)) continue;
        const Grid::Cell& cell = model.GetCell(p.y, p.x);
        if (cell.IsObstacle()) {
            obstacles.HitObstacle(p, board);
            continue;
        }
        if (cell.IsEmpty()) continue;
        const CellType type = cell.Type;
        const bool cube = cell.IsCube();
        board.Pop(p, type);
        if (!cube) continue;
        if (fewCount < few.size()) {
            few[fewCount++] = p;
        } else {
            if (many.empty()) many.assign(few.begin(), few.end());
            many.push_back(p);
        }
    }
    if (many.empty()) {
        obstacles.ProcessAdjacentObstacles(std::span<const CellPos>(few.data(), fewCount), board);
    } else {
        obstacles.ProcessAdjacentObstacles(many, board);
    }
}

}  // namespace Match3::GameLogic
