// Plans the blast of a power-up swap or tap before anything is cleared: the pattern, then every
// power-up inside the area firing once in a chain reaction, with the rocket beams and the power-ups
// that fired, in order. Works on any board (the game's or a copy) and never changes it; clearing the
// planned area is a separate step.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/OrderedCellSet.h"
#include "Grid/Cell.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

// A power-up that fires at a cell; for a rocket also the beam it sends.
struct FiredPowerUp {
    Grid::CellType Type = Grid::CellType::Empty;
    Grid::CellPos Pos;
    friend bool operator==(const FiredPowerUp&, const FiredPowerUp&) = default;
};

struct BlastPlan {
    BlastPlan(int rows, int columns) : Cells(rows, columns) {}
    // Empty again for a board of this size, keeping the lists' memory.
    void Reset(int rows, int columns);
    OrderedCellSet Cells;               // to clear, in order
    std::vector<FiredPowerUp> Chained;  // power-ups the blast set off, in firing order
    std::vector<FiredPowerUp> Beams;    // rocket beams: the player's power-ups first, then the chain's
    std::optional<Grid::CellPos> TntExclude;  // a TNT used up by a combined pattern: no ring of its own
    bool ClearTwice = false;            // two light balls with the stronger light ball
};

class BlastPlanner {
public:
    // superActive: the stronger light ball of the win streak, as it stands when the blast fires.
    explicit BlastPlanner(bool superActive) : _superActive(superActive) {}

    // A swap of two cells of which at least one is a power-up and which is not a light-ball
    // combination; the cells are already exchanged on the board (cellFrom now lies at `to`).
    BlastPlan PlanSwap(const Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to, const Grid::Cell& cellFrom,
                       const Grid::Cell& cellTo) const;
    // The same into `plan`, reset first: a player planning blast after blast reuses one plan's memory.
    void PlanSwap(const Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to, const Grid::Cell& cellFrom,
                  const Grid::Cell& cellTo, BlastPlan& plan) const;
    // A tapped power-up other than a light ball.
    BlastPlan PlanTap(const Grid::GridModel& model, Grid::CellPos pos, const Grid::Cell& cell) const;
    void PlanTap(const Grid::GridModel& model, Grid::CellPos pos, const Grid::Cell& cell, BlastPlan& plan) const;

    // Breadth first over the unchanged board, the pattern of every power-up met in `area` past its
    // first `seeds` cells (the swapped or tapped ones, which fired already); only new cells enter, so
    // each power-up fires once. Appends what fired.
    void ExpandChain(const Grid::GridModel& model, std::size_t seeds, OrderedCellSet& area,
                     std::vector<FiredPowerUp>& fired) const;

    // The beams of a swapped pair, appended to `beams`; positions off the board stay in the list.
    static void SwapBeams(const Grid::Cell& cellFrom, const Grid::Cell& cellTo, Grid::CellPos from, Grid::CellPos to,
                          std::vector<FiredPowerUp>& beams);
    // The TNTs among the cells, but `exclude`: the rings to show.
    static std::vector<Grid::CellPos> CollectTNTs(const Grid::GridModel& model, std::span<const Grid::CellPos> cells,
                                                  std::optional<Grid::CellPos> exclude);
    // Clears an area: obstacles take a hit, cubes and power-ups leave, then the cleared cubes (not the
    // power-ups) hit the obstacles beside them. Empty cells and positions off the board are skipped.
    static void Clear(BoardEdit& board, std::span<const Grid::CellPos> cells);

    bool SuperActive() const { return _superActive; }

private:
    bool _superActive;
};

}  // namespace Match3::GameLogic
