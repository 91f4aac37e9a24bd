// Tinted, blended one-to-one copies between ARGB8888 surfaces with the arithmetic of SDL's own
// modulating blitters, four pixels at a time where SSE2 is there. The software renderer copies through
// the same arithmetic, so drawing here or through SDL gives the same bytes.
#pragma once

#include <SDL.h>

namespace Match3::Platform {

// Whether BlendCopy matches SDL's copy for this tint and blend: alpha or additive blending with a tint
// (SDL copies an untinted alpha-blended picture through another blitter that rounds otherwise), or
// additive blending without one.
bool BlendsLikeSdl(SDL_Color tint, SDL_BlendMode blend);

// Whether `renderer` draws straight onto `screen` (an ARGB8888 surface), unclipped, one unit a pixel,
// so that pixels blended there land where the renderer's own would.
bool DrawsOnto(SDL_Renderer* renderer, const SDL_Surface* screen);

// Blends `from` of `source` onto `target` with its top-left corner at (x, y), cut to the target's
// bounds. Both surfaces must be ARGB8888 and BlendsLikeSdl(tint, blend) must hold.
void BlendCopy(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, int x, int y, SDL_Color tint,
               SDL_BlendMode blend);

}  // namespace Match3::Platform
