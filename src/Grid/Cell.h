// One board cell: a small heap object shared by reference and moved between grid positions.
#pragma once

#include <cstdint>
#include <memory>

#include "Grid/CellType.h"

namespace Match3::Grid {

// Pairs a content type with a colour index and answers what kind of content it is and whether it
// can move. The answers rest on the numeric order of CellType, so reordering its values changes
// them. Both fields are public and cells are shared, so a write through one reference shows
// through the others.
class Cell;
using CellRef = std::shared_ptr<Cell>;

class Cell {
public:
    CellType Type = CellType::Empty;
    std::int32_t ColorIndex = -1;

    constexpr Cell(CellType type, std::int32_t colorIndex) : Type(type), ColorIndex(colorIndex) {}

    static CellRef Make(CellType type, std::int32_t colorIndex) { return std::make_shared<Cell>(type, colorIndex); }
    // A new empty cell on every call.
    static CellRef Empty() { return Make(CellType::Empty, -1); }

    constexpr bool IsEmpty() const { return Type == CellType::Empty; }
    constexpr bool IsCube() const { return IsCubeType(Type); }
    constexpr bool IsObstacle() const { return IsObstacleType(Type); }
    constexpr bool IsPowerUp() const { return IsPowerUpType(Type); }
    // Vases count as obstacles yet fall like cubes; box, stone, ice and empty cells stay put.
    constexpr bool CanFall() const { return IsCube() || IsPowerUp() || Type == CellType::Vase1 || Type == CellType::Vase2; }
    constexpr bool CanBeSwapped() const { return CanFall(); }

    static constexpr bool IsCubeType(CellType t) { return t >= CellType::Red && t <= CellType::Yellow; }
    static constexpr bool IsPowerUpType(CellType t) { return t >= CellType::HorizontalRocket && t <= CellType::Lightning; }
    // Box to Vase2 is 5 to 8; the ice values 14 and 15 lie past the power-ups.
    static constexpr bool IsObstacleType(CellType t) {
        return (t >= CellType::Box && t <= CellType::Vase2) || t == CellType::Ice2 || t == CellType::Ice1;
    }
};

}  // namespace Match3::Grid
