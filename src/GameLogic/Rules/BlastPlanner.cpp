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

// Works out which cells a power-up swap or tap hits, and clears cells in a separate step. Planning
// only reads the model: the firing power-ups enter the area first, their pattern follows, and
// ExpandChain then walks the area and adds the blast of each further power-up it meets. Clear is
// the part that changes the board. Resetting a plan lets a caller reuse one object for many
// blasts.
void BlastPlan::Reset(int rows, int columns) {
    Cells.Reset(rows, columns);
    Chained.clear();
    Beams.clear();
    TntExclude.reset();
    ClearTwice = false;
}

BlastPlan BlastPlanner::PlanSwap(const Grid::GridModel& model, CellPos from, CellPos to, const Grid::Cell& cellFrom,
                                 const Grid::Cell& cellTo) const {
    BlastPlan plan(model.Rows(), model.Columns());
    PlanSwap(model, from, to, cellFrom, cellTo, plan);
    return plan;
}

void BlastPlanner::PlanSwap(const Grid::GridModel& model, CellPos from, CellPos to, const Grid::Cell& cellFrom,
                            const Grid::Cell& cellTo, BlastPlan& plan) const {
    const auto strategy = ComboResolver::Resolve(cellFrom, cellTo, from, to, model, _superActive);
    plan.Reset(model.Rows(), model.Columns());
    // The swapped power-ups fire by the pair's pattern, not their own: they lead the area and the
    // chain passes over them.
    CellPos origin = to;
    // A power-up fires from the cell it was swapped into: the one that came from `to` now sits at
    // `from`, so the origin moves there.
    if (!cellFrom.IsPowerUp()) {
        origin = from;
        plan.Cells.Add(from);
    } else if (!cellTo.IsPowerUp()) {
        plan.Cells.Add(to);
    } else {
        plan.Cells.Add(from);
        plan.Cells.Add(to);
    }
    // Taken before the pattern is added, so it is 1 for a single power-up and 2 for a pair; the
    // chain starts at that index.
    const std::size_t seeds = plan.Cells.Size();
    strategy->AddAffectedCells(origin, model, plan.Cells);
    SwapBeams(cellFrom, cellTo, from, to, plan.Beams);
    ExpandChain(model, seeds, plan.Cells, plan.Chained);
    for (const FiredPowerUp& fired : plan.Chained) {
        if (ComboResolver::IsRocket(fired.Type)) plan.Beams.push_back(fired);
    }
    // Names the cell the TNT landed in after the swap: `to` when it came from `from`, and the
    // reverse on the next line.
    if (cellFrom.Type == CellType::TNT && ComboResolver::IsRocket(cellTo.Type)) plan.TntExclude = to;
    if (ComboResolver::IsRocket(cellFrom.Type) && cellTo.Type == CellType::TNT) plan.TntExclude = from;
    plan.ClearTwice = cellFrom.Type == CellType::LightBall && cellTo.Type == CellType::LightBall && _superActive;
}

BlastPlan BlastPlanner::PlanTap(const Grid::GridModel& model, CellPos pos, const Grid::Cell& cell) const {
    BlastPlan plan(model.Rows(), model.Columns());
    PlanTap(model, pos, cell, plan);
    return plan;
}

void BlastPlanner::PlanTap(const Grid::GridModel& model, CellPos pos, const Grid::Cell& cell, BlastPlan& plan) const {
    plan.Reset(model.Rows(), model.Columns());
    plan.Cells.Add(pos);
    const std::size_t seeds = plan.Cells.Size();
    ComboResolver::AddSingle(cell, pos, model, _superActive, plan.Cells);
    // The chain skips the tapped cell, so its own beam has to be added here.
    if (ComboResolver::IsRocket(cell.Type)) plan.Beams.push_back({cell.Type, pos});
    ExpandChain(model, seeds, plan.Cells, plan.Chained);
    for (const FiredPowerUp& fired : plan.Chained) {
        if (ComboResolver::IsRocket(fired.Type)) plan.Beams.push_back(fired);
    }
}

// Breadth first: cells added by one power-up queue behind those already waiting, so `fired` lists
// power-ups in the order they are reached. The walk ends only if a cell already in the area is not
// added again; two rockets in one row would otherwise keep adding each other.
void BlastPlanner::ExpandChain(const Grid::GridModel& model, std::size_t seeds, OrderedCellSet& area,
                               std::vector<FiredPowerUp>& fired) const {
    // The area grows while it is walked: walk by index.
    for (std::size_t head = seeds; head < area.Size(); ++head) {
        // Copied out, because AddSingle adds to this same area while p is in use.
        const CellPos p = area.Items()[head];
        if (!model.IsInBounds(p.y, p.x)) continue;
        const Grid::Cell& cell = model.GetCell(p.y, p.x);
        if (!cell.IsPowerUp()) continue;
        fired.push_back({cell.Type, p});
        ComboResolver::AddSingle(cell, p, model, _superActive, area);
    }
}

void BlastPlanner::SwapBeams(const Grid::Cell& cellFrom, const Grid::Cell& cellTo, CellPos from, CellPos to,
                             std::vector<FiredPowerUp>& beams) {
    const bool fromRocket = ComboResolver::IsRocket(cellFrom.Type);
    const bool toRocket = ComboResolver::IsRocket(cellTo.Type);
    if ((cellFrom.Type == CellType::TNT && toRocket) || (fromRocket && cellTo.Type == CellType::TNT)) {
        // Three rows and three columns centred on `to`: for x 4, y 4 the horizontal beams start at
        // y 3, 4 and 5, the vertical ones at x 3, 4 and 5. At the board's edge a start can lie
        // outside it, such as y -1.
        for (const int dy : {-1, 0, 1}) beams.push_back({CellType::HorizontalRocket, {to.x, to.y + dy}});
        for (const int dx : {-1, 0, 1}) beams.push_back({CellType::VerticalRocket, {to.x + dx, to.y}});
    } else if (fromRocket && toRocket) {
        // The cells are crossed because each rocket fires from where the swap put it.
        beams.push_back({cellFrom.Type, to});
        beams.push_back({cellTo.Type, from});
    } else if (fromRocket) {
        beams.push_back({cellFrom.Type, to});
    } else if (toRocket) {
        beams.push_back({cellTo.Type, from});
    }
}

// Goes by what the model holds at the time of the call, and keeps the order of `cells`.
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
        // Type and kind are read before Pop, since `cell` refers into the model that Pop is about
        // to change.
        const CellType type = cell.Type;
        const bool cube = cell.IsCube();
        board.Pop(p, type);
        // A cleared power-up is popped but does not hit the obstacles next to it.
        if (!cube) continue;
        if (fewCount < few.size()) {
            few[fewCount++] = p;
        } else {
            // The 17th cube moves the 16 buffered ones over first, so `many` holds them all in
            // order; later cubes are just appended.
            if (many.empty()) many.assign(few.begin(), few.end());
            many.push_back(p);
        }
    }
    // Neighbouring obstacles are handled after the whole loop, with all the cleared cubes in one
    // call. `many` is empty exactly when the cubes fitted the buffer, including when there were
    // none.
    if (many.empty()) {
        obstacles.ProcessAdjacentObstacles(std::span<const CellPos>(few.data(), fewCount), board);
    } else {
        obstacles.ProcessAdjacentObstacles(many, board);
    }
}

}  // namespace Match3::GameLogic
