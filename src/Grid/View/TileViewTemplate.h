// What a board tile is cloned from: the pictures configured on the tile template and its drawing order,
// and the packaged template the level scene uses (obstacle pictures from the resource store).
#pragma once

#include <memory>
#include <string>

#include "Platform/Render/Sprite.h"

namespace Match3::Grid {

// The obstacle pictures are always used; the cube and power-up ones only when a sheet is missing.
struct TilePictures {
    Platform::SpriteRef SpriteRed;
    Platform::SpriteRef SpriteGreen;
    Platform::SpriteRef SpriteBlue;
    Platform::SpriteRef SpriteYellow;
    Platform::SpriteRef SpriteBox;
    Platform::SpriteRef SpriteStone;
    Platform::SpriteRef SpriteVase1;
    Platform::SpriteRef SpriteVase2;
    Platform::SpriteRef SpriteHRocket;
    Platform::SpriteRef SpriteVRocket;
    Platform::SpriteRef SpriteTNT;
    Platform::SpriteRef SpriteLightBall;
};

struct TileTemplate {
    std::string Name = "Tile";
    TilePictures Pictures;
    int SortingOrder = 0;

    // The level scene's template: the obstacle pictures "Mendrel/Obstacles/Box", "…/Stone", "…/Vase1" and
    // "…/Vase2", and drawn stand-ins for the cube and power-up pictures whose sheet is missing. A missing
    // obstacle picture is replaced by a drawn stand-in too, with one warning naming what is missing.
    static std::shared_ptr<const TileTemplate> Packaged();
};

using TileTemplateRef = std::shared_ptr<const TileTemplate>;

}  // namespace Match3::Grid
