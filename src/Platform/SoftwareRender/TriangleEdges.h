// Which pixels of a rectangle a triangle covers, decided as SDL's software renderer decides it: corners
// in a fixed point of doubled whole pixels, edge sums sampled at pixel centres, and the top-left rule.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Match3::Platform {

// A corner in SDL's fixed point: whole pixels (cut toward zero), doubled, so a pixel centre is odd.
struct EdgeCorner {
    int x = 0;
    int y = 0;
};

inline int EdgeCross(EdgeCorner a, EdgeCorner b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Floor and ceiling of a / b for b > 0.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// The three edge sums at the first pixel centre of `rect`, their steps a pixel right (`step`) and a row
// down (`down`), and each edge's bias by the top-left rule; `sum` moves a row down with NextRow().
struct TriangleEdges {
    // `signedArea` is EdgeCross(d0, d1, d2.x, d2.y), not zero; its sign is the winding.
    TriangleEdges(EdgeCorner d0, EdgeCorner d1, EdgeCorner d2, int signedArea, const SDL_Rect& rect)
        : area(std::abs(signedArea)) {
        const bool clockwise = signedArea > 0;
        const int sign = clockwise ? 1 : -1;
        const EdgeCorner from[3] = {d1, d2, d0};
        const EdgeCorner to[3] = {d2, d0, d1};
        const int px = rect.x * 2 + 1;
        const int py = rect.y * 2 + 1;
        for (int e = 0; e < 3; ++e) {
            const EdgeCorner a = from[e];
            const EdgeCorner b = to[e];
            sum[e] = sign * EdgeCross(a, b, px, py);
            step[e] = sign * (a.y - b.y) * 2;
            down[e] = sign * (b.x - a.x) * 2;
            const bool topLeft = clockwise ? (a.y == b.y && a.x < b.x) || b.y < a.y
                                           : (a.y == b.y && b.x < a.x) || a.y < b.y;
            bias[e] = topLeft ? 0 : -1;
        }
    }

    // The current row's pixels inside, from `from` to `to` within [0, width - 1]: where all three edge
    // sums, biased, are at least zero (`to` < `from` when none is).
    void Span(std::int64_t width, std::int64_t& from, std::int64_t& to) const {
        from = 0;
        to = width - 1;
        for (int e = 0; e < 3; ++e) {
            const int biased = sum[e] + bias[e];
            if (step[e] > 0) {
                from = std::max(from, CeilDiv(-static_cast<std::int64_t>(biased), step[e]));
            } else if (step[e] < 0) {
                to = std::min(to, FloorDiv(biased, -static_cast<std::int64_t>(step[e])));
            } else if (biased < 0) {
                to = -1;
            }
        }
    }

    void NextRow() {
        for (int e = 0; e < 3; ++e) sum[e] += down[e];
    }

    int area = 0;  // twice the triangle's area in the fixed point, positive
    int sum[3] = {};
    int step[3] = {};
    int down[3] = {};
    int bias[3] = {};
};

}  // namespace Match3::Platform
