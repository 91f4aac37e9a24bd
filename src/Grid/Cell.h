// One board cell's content, a small value: the board stores its cells by value, side by side.
#pragma once

#include <cstdint>

#include "Grid/CellType.h"

namespace Match3::Grid {

// Pairs a content type with a colour index and answers the rules' questions from the type alone,
// mostly by ranges of its number. A default cell is empty with colour -1. Nothing here ties the
// colour to the type, so whoever builds a cell must pass a matching pair.
class Cell {
public:
    CellType Type = CellType::Empty;
    std::int32_t ColorIndex = -1;

    constexpr Cell() = default;
    constexpr Cell(CellType type, std::int32_t colorIndex) : Type(type), ColorIndex(colorIndex) {}

    static constexpr Cell Make(CellType type, std::int32_t colorIndex) { return Cell(type, colorIndex); }
    static constexpr Cell Empty() { return Cell(); }

    friend constexpr bool operator==(const Cell&, const Cell&) = default;

    constexpr bool IsEmpty() const { return Type == CellType::Empty; }
    constexpr bool IsCube() const { return IsCubeType(Type); }
    constexpr bool IsObstacle() const { return IsObstacleType(Type); }
    constexpr bool IsPowerUp() const { return IsPowerUpType(Type); }
    // Vases are the only obstacles that fall; boxes, stone and ice hold their place, and so cannot
    // be swapped either.
    constexpr bool CanFall() const { return IsCube() || IsPowerUp() || Type == CellType::Vase1 || Type == CellType::Vase2; }
    constexpr bool CanBeSwapped() const { return CanFall(); }

    static constexpr bool IsCubeType(CellType t) { return t >= CellType::Red && t <= CellType::Yellow; }
    static constexpr bool IsPowerUpType(CellType t) { return t >= CellType::HorizontalRocket && t <= CellType::Lightning; }
    static constexpr bool IsObstacleType(CellType t) {
        // The ice types are numbered 14 and 15, past the power-ups at 9 to 13, so the range 5 to 8
        // misses them and they are tested by name.
        return (t >= CellType::Box && t <= CellType::Vase2) || t == CellType::Ice2 || t == CellType::Ice1;
    }
};

}  // namespace Match3::Grid
