// Wide polyline triangulation.
#include "Platform/Render/StripMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Match3::Platform {
namespace {

// Held against the cosine of half the turn: below 1/4, a turn past about 151 degrees, the join
// stops growing.
constexpr float MiterLimit = 4.0f;  // a sharp corner's join grows at most this many half-widths

// A vector no longer than 1e-6 gives zero, which AppendStrip reads as "no direction" instead of
// dividing by almost nothing.
Vec2 Normalised(Vec2 v) {
    const float length = v.Length();
    return length > 1e-6f ? Vec2{v.x / length, v.y / length} : Vec2{};
}

Vec2 LeftNormal(Vec2 direction) { return {-direction.y, direction.x}; }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Turns the same way as LeftNormal: a quarter turn takes (1, 0) to (0, 1).
Vec2 Rotated(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

SDL_Vertex Vertex(Vec2 p, SDL_Color color, float u, float v) { return SDL_Vertex{{p.x, p.y}, color, {u, v}}; }

// A half-disc fan from `from` around `centre`, turning by +180 degrees in steps.
void AppendCap(const StripPoint& point, Vec2 fromOffset, int edgeFrom, int edgeTo, int capVertices,
               std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    // The centre needs its own vertex although it lies on the strip's end point, because its v is
    // 0.5 while the edge vertices carry 0 and 1.
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back(Vertex(point.position, point.color, point.u, 0.5f));
    int previous = edgeFrom;
    for (int k = 1; k <= capVertices; ++k) {
        // The edges at 0 and 180 degrees are already in the strip, hence the + 1: three cap
        // vertices land at 45, 90 and 135 degrees and make four triangles.
        const float turn = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(capVertices + 1);
        const Vec2 offset = Rotated(fromOffset, turn);
        const int index = static_cast<int>(vertices.size());
        vertices.push_back(Vertex(point.position + offset, point.color, point.u, 0.5f));
        indices.insert(indices.end(), {centre, previous, index});
        previous = index;
    }
    indices.insert(indices.end(), {centre, previous, edgeTo});
}

}  // namespace

// Emits a left and right vertex per point, two triangles per segment, then the caps. Indices count
// from the start of `vertices`, so several strips can share the same buffers.
void AppendStrip(std::span<const StripPoint> points, bool closed, int capVertices, std::vector<SDL_Vertex>& vertices,
                 std::vector<int>& indices) {
    const std::size_t n = points.size();
    if (n < 2) return;
    // Segment directions; a zero-length segment borrows its neighbour's so joins stay defined.
    std::vector<Vec2> directions(n - 1);
    bool any = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        directions[i] = Normalised(points[i + 1].position - points[i].position);
        any = any || directions[i] != Vec2{};
    }
    // When all points coincide there is no direction to widen across, so nothing is appended, not
    // even caps.
    if (!any) return;
    // Forwards first, then backwards for leading gaps: {0, A, 0, B} becomes {0, A, A, B}, then {A,
    // A, A, B}.
    for (std::size_t i = 1; i < directions.size(); ++i) {
        if (directions[i] == Vec2{}) directions[i] = directions[i - 1];
    }
    for (std::size_t i = directions.size() - 1; i-- > 0;) {
        if (directions[i] == Vec2{}) directions[i] = directions[i + 1];
    }

    const int base = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 in;
        Vec2 out;
        // Both ends of a loop use the last and first segments, so their edges meet, yet each keeps
        // its own vertices and can carry a different u.
        if (closed && (i == 0 || i == n - 1)) {
            in = directions[n - 2];
            out = directions[0];
        } else {
            in = directions[i == 0 ? 0 : i - 1];
            // An open end sees its single segment on both sides, so its offset is the plain normal
            // with a stretch of 1.
            out = directions[i == n - 1 ? n - 2 : i];
        }
        const Vec2 nIn = LeftNormal(in);
        Vec2 miter = Normalised(nIn + LeftNormal(out));
        if (miter == Vec2{}) miter = nIn;  // a full turn back: square it off
        const float cosine = Dot(miter, nIn);
        // Dividing by the cosine keeps the segments' full width through the corner: a right angle
        // has cosine 0.707 and stretches the offset by 1.414.
        const float stretch = cosine > 1.0f / MiterLimit ? 1.0f / cosine : MiterLimit;
        const Vec2 offset = miter * (points[i].halfWidth * stretch);
        vertices.push_back(Vertex(points[i].position + offset, points[i].color, points[i].u, 0.0f));
        vertices.push_back(Vertex(points[i].position - offset, points[i].color, points[i].u, 1.0f));
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const int a = base + static_cast<int>(2 * i);
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    if (closed || capVertices <= 0) return;
    // Start cap: from the left edge round the back to the right edge; end cap: right edge round the front to the left.
    const Vec2 startLeft = LeftNormal(directions.front()) * points.front().halfWidth;
    AppendCap(points.front(), startLeft, base, base + 1, capVertices, vertices, indices);
    const Vec2 endRight = LeftNormal(directions.back()) * -points.back().halfWidth;
    // Left vertices sit at even offsets from `base` and right ones follow, so `last` is the final
    // left edge and `last + 1` the right.
    const int last = base + static_cast<int>(2 * (n - 1));
    AppendCap(points.back(), endRight, last + 1, last, capVertices, vertices, indices);
}

}  // namespace Match3::Platform
