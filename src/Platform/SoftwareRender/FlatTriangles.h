// Untextured, blended triangles (rings, arcs) on the software renderer, without the scratch surface
// and blit SDL takes for each one: every triangle is rasterised straight onto the screen's surface with
// SDL's rules (corners cut to whole pixels, pixel centres sampled, the top-left rule, colours
// interpolated in integers) and blended with the arithmetic of SDL's surface copy, so the pixels are
// the same. SDL draws two triangles that make an upright rectangle as a rectangle fill; triangles
// that could be half of one are left to SDL, in their place in the order.
#pragma once

#include <SDL.h>

namespace Match3::Platform {

// Draws the untextured triangle list (pixel coordinates) blended by `blend` onto `screen`, where
// `renderer` draws (see DrawsOnto). False, drawing nothing, if it cannot: the blend is neither alpha
// nor additive, or the renderer does not draw onto the screen directly.
bool DrawFlatTriangles(SDL_Renderer* renderer, SDL_Surface* screen, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, SDL_BlendMode blend);

}  // namespace Match3::Platform
