// The cube, power-up and lightning pictures shared by every tile: cut from the packaged sheets on first
// use and kept for the process (recut when the resource store changes). A missing sheet gives the
// fallback picture, silently, and is looked for again on the next request.
#pragma once

#include "Platform/Render/Sprite.h"

namespace Match3::Grid {

class TileViewSheets {
public:
    TileViewSheets() = delete;

    static constexpr const char* TilesPath = "Mendrel/Tiles";
    static constexpr const char* BoostersPath = "Mendrel/Boosters";
    static constexpr const char* LightningPath = "Mendrel/Lightning";
    // World width of a cube picture when the template has no blue cube to measure.
    static constexpr float DefaultCubeWidth = 1.8f;

    // Cube picture 0..3 (Red, Green, Blue, Yellow), as wide as `blue` (the template's blue cube) when set.
    static Platform::SpriteRef ModernTile(int index, const Platform::SpriteRef& fallback,
                                          const Platform::SpriteRef& blue);
    // Power-up picture 0..3 (rocket, TNT, light ball, lightning).
    static Platform::SpriteRef Booster(int index, const Platform::SpriteRef& fallback);
    // The lightning icon; `lightBall` when its picture is missing.
    static Platform::SpriteRef LightningIcon(const Platform::SpriteRef& lightBall, const Platform::SpriteRef& blue);
};

}  // namespace Match3::Grid
