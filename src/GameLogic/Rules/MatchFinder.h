// Finds every match on the board: connected same-colour cubes holding a run of three or a 2x2 square,
// each with its shape, the power-up it earns and the cell that receives it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "GameLogic/Rules/MatchGroup.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class MatchFinder {
public:
    // swapTo / swapFrom: the cells of the player's swap, given only for the check right after it;
    // they win the spawn cell when they lie in a group. The model is not changed.
    std::vector<MatchGroup> FindAllMatches(const Grid::GridModel& model,
                                           std::optional<Grid::CellPos> swapTo = std::nullopt,
                                           std::optional<Grid::CellPos> swapFrom = std::nullopt) const;
    // The same into `groups` (replacing what it held): the cell lists of earlier calls' groups keep
    // their memory, so a caller that keeps one list finds its matches without allocating.
    void FindAllMatches(const Grid::GridModel& model, std::vector<MatchGroup>& groups,
                        std::optional<Grid::CellPos> swapTo = std::nullopt,
                        std::optional<Grid::CellPos> swapFrom = std::nullopt) const;

    // The same groups in the same order as FindAllMatches, found by looking only at the lines and
    // squares through `changed`. Only for a board where every match runs through one of those cells:
    // after a swap of a settled board (the two swapped cells), or after the groups of a full scan were
    // all cleared and cubes fell or came in since (their new cells). Repeated cells are fine.
    std::vector<MatchGroup> FindMatchesThrough(const Grid::GridModel& model, std::span<const Grid::CellPos> changed,
                                               std::optional<Grid::CellPos> swapTo = std::nullopt,
                                               std::optional<Grid::CellPos> swapFrom = std::nullopt) const;
    // The same into `groups`, as FindAllMatches does.
    void FindMatchesThrough(const Grid::GridModel& model, std::span<const Grid::CellPos> changed,
                            std::vector<MatchGroup>& groups, std::optional<Grid::CellPos> swapTo = std::nullopt,
                            std::optional<Grid::CellPos> swapFrom = std::nullopt) const;

    // Per-scan working memory, kept between calls only so a cascade does not allocate it again; every
    // call starts from a clean slate, so the finder behaves as if it had no state.
    struct Scratch {
        std::vector<std::int32_t> colour;  // a cube's colour, NotCube elsewhere
        std::size_t stride = 0;            // the row length `colour` was laid out for
        std::vector<std::uint8_t> state;   // 0, Matched, or Matched | Visited
        std::vector<std::pair<int, int>> stack;
        // Groups handed back by the caller's list beyond what the last call found, kept for their
        // cell lists' memory.
        std::vector<MatchGroup> spare;
        std::vector<int> rowCount;
        std::vector<int> colCount;
        // FindMatchesThrough: a mark per board cell (all zero between calls once `marked` is undone),
        // the colour of each marked cell, and the marked cells' indices.
        std::vector<std::uint8_t> mark;
        std::vector<std::int32_t> markColour;
        std::vector<std::size_t> marked;
    };

private:
    mutable Scratch _scratch;
};

}  // namespace Match3::GameLogic
