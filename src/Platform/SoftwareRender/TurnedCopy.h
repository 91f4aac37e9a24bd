// Turned and mirrored copies drawn onto the software renderer's surface with the bytes SDL's own give.
// SDL turns a copy by stretching its source to the drawn size on a new surface, turning that with its
// bilinear rotation onto another new surface the size of the turned box, and blitting it: here the
// source is read in place (a pre-stretched copy, or the texture itself at its own size), turned by
// the same fixed-point arithmetic into a scratch surface kept between copies, two channels' steps at a
// time, and blended onto the screen by the renderer's own blend.
#pragma once

#include <SDL.h>

#include "Platform/SoftwareRender/SurfaceBlend.h"

namespace Match3::Platform {

class TurnedCopy {
public:
    TurnedCopy() = default;
    TurnedCopy(const TurnedCopy&) = delete;
    TurnedCopy& operator=(const TurnedCopy&) = delete;
    ~TurnedCopy();

    // Whether SDL's software renderer turns a copy by `angle` degrees through the rotation reproduced
    // here (not a quarter turn, which it draws otherwise).
    static bool Turns(double angle);

    // Blends `source` (already at the drawn size), turned by `angle` degrees clockwise about `centre`
    // (relative to the copy's top-left corner at whole pixels x, y) and mirrored by `flip`, tinted by
    // `tint` and blended by `blend` (alpha or additive), onto `screen` (ARGB8888), as the software
    // renderer draws such a copy of a linearly filtered texture. False, drawing nothing, when the angle
    // is one Turns refuses or no scratch can be had.
    bool Draw(const PixelBlock& source, int x, int y, double angle, SDL_FPoint centre, SDL_RendererFlip flip,
              SDL_Color tint, SDL_BlendMode blend, SDL_Surface& screen);

    // Frees the scratch surface.
    void Clear();

private:
    bool Reserve(int width, int height);

    SDL_Surface* _scratch = nullptr;
};

}  // namespace Match3::Platform
