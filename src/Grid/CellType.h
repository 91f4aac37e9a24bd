// The 16 kinds of board cell content; the numbers are fixed and several rules compare their ranges.
#pragma once

#include <cstdint>
#include <string_view>

namespace Match3::Grid {

enum class CellType : std::int32_t {
    Empty = 0,
    Red = 1,
    Green = 2,
    Blue = 3,
    Yellow = 4,
    Box = 5,
    Stone = 6,
    Vase1 = 7,
    Vase2 = 8,
    HorizontalRocket = 9,
    VerticalRocket = 10,
    TNT = 11,
    LightBall = 12,
    Lightning = 13,
    Ice2 = 14,
    Ice1 = 15,
};

inline constexpr int CellTypeCount = 16;

// The text form: the enumerator's name exactly ("Box", "Vase1", "Ice1").
constexpr std::string_view ToString(CellType type) {
    constexpr std::string_view names[CellTypeCount] = {
        "Empty", "Red", "Green", "Blue", "Yellow", "Box", "Stone", "Vase1",
        "Vase2", "HorizontalRocket", "VerticalRocket", "TNT", "LightBall", "Lightning", "Ice2", "Ice1"};
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < CellTypeCount ? names[index] : std::string_view("Unknown");
}

}  // namespace Match3::Grid
