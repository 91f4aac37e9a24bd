// A power-up's blast pattern: which cells it affects when it fires at an origin.
#pragma once

#include <vector>

#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::PowerUps::Strategies {

class IActivationStrategy {
public:
    virtual ~IActivationStrategy() = default;
    // Appends the pattern's positions on the board to `out`, in the pattern's order; a position may
    // come more than once (the blast's ordered set keeps its first). Never changes the model. The
    // caller owns `out` and reuses it from blast to blast.
    virtual void AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                                     std::vector<Grid::CellPos>& out) const = 0;

    // The pattern as a list of its own: each position at most once, in first-added order, all on the
    // board; may include the origin and empty cells.
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const {
        std::vector<Grid::CellPos> all;
        AppendAffectedCells(origin, model, all);
        std::vector<bool> taken(model.Cells().size(), false);
        std::vector<Grid::CellPos> cells;
        for (const Grid::CellPos p : all) {
            const auto index = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(model.Columns()) +
                               static_cast<std::size_t>(p.x);
            if (taken[index]) continue;
            taken[index] = true;
            cells.push_back(p);
        }
        return cells;
    }
};

}  // namespace Match3::PowerUps::Strategies
