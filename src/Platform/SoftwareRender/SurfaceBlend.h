// Tinted, blended one-to-one copies between ARGB8888 surfaces with the arithmetic of SDL's own
// modulating blitters, four pixels at a time where SSE2 is there. The software renderer copies through
// the same arithmetic, so drawing here or through SDL gives the same bytes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Match3::Platform {

// Pixels in ARGB8888 order, read in place: `width` x `height` of them, rows `pitch` pixels apart.
struct PixelBlock {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Which of SDL's draws a blend reproduces: a texture copy or a triangle fill. They differ only for
// untinted alpha blending, which SDL copies through a faster blitter that rounds otherwise.
enum class BlendPath { Copy, Triangles };

// Whether `renderer` draws straight onto `screen` (an ARGB8888 surface), unclipped, one unit a pixel,
// so that pixels blended there land where the renderer's own would.
bool DrawsOnto(SDL_Renderer* renderer, const SDL_Surface* screen);

// Blends `from` of `source` onto `target` with its top-left corner at (x, y), cut to the target's
// bounds, tinted by `tint` and blended by `blend` (alpha or additive) as SDL's `path` would. Both
// surfaces must be ARGB8888.
void BlendCopy(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, int x, int y, SDL_Color tint,
               SDL_BlendMode blend, BlendPath path);
void BlendCopy(const PixelBlock& source, const SDL_Rect& from, SDL_Surface& target, int x, int y, SDL_Color tint,
               SDL_BlendMode blend, BlendPath path);

// Blends `count` unmodulated pixels onto a row of an ARGB8888 target by `blend` (alpha or additive) as
// SDL's surface copy blitter does.
void BlendPixels(const std::uint32_t* from, std::uint32_t* to, int count, SDL_BlendMode blend);

// Fills `rect` of `target` (cut to its bounds) with `colour` blended by its alpha, as SDL's blended
// rectangle fill does. The target must be ARGB8888.
void BlendFill(SDL_Surface& target, const SDL_Rect& rect, SDL_Color colour);

}  // namespace Match3::Platform
