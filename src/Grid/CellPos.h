// A board position as one value: x = column, y = row (row 0 is the bottom row).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Match3::Grid {

struct CellPos {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(CellPos a, CellPos b) = default;
    // Row-major order (y, then x) so positions can key ordered containers.
    friend constexpr bool operator<(CellPos a, CellPos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

    // "(x, y)", the text form used in log lines.
    std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

}  // namespace Match3::Grid

template <>
struct std::hash<Match3::Grid::CellPos> {
    std::size_t operator()(Match3::Grid::CellPos p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.y) << 32) ^ static_cast<unsigned>(p.x));
    }
};
