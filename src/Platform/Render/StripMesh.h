// Builds the triangles of a wide polyline in pixel space: mitred joins, optional round caps. Shared by
// the line and trail renderers.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "Platform/Math/Vector.h"

namespace Match3::Platform {

struct StripPoint {
    Vec2 position;     // SDL pixels
    float halfWidth;   // pixels
    SDL_Color color;
    float u;           // texture coordinate along the strip
};

// Appends the strip through `points`. With `closed`, the last point repeats the first and the join
// there is mitred like the others (no caps). `capVertices` > 0 rounds the two open ends.
void AppendStrip(std::span<const StripPoint> points, bool closed, int capVertices, std::vector<SDL_Vertex>& vertices,
                 std::vector<int>& indices);

}  // namespace Match3::Platform
