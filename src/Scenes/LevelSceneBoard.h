// The level scene's animated board: the backdrop, the board frame, the tile pool, the grid view and the
// swipe input on the board object.
#pragma once

#include <memory>

#include "Grid/View/GridView.h"

namespace Match3::Platform {
class GameObject;
class Scene;
}  // namespace Match3::Platform

namespace Match3::Scenes {

// World y of the board's centre: a little below the middle, leaving the top to the level's bar.
inline constexpr float BoardVerticalOffset = -0.35f;

// Adds the backdrop, frame and tile pool to the scene and the grid view and swipe handler to `board`;
// call after the bootstrapper (the pool registers itself when created).
std::shared_ptr<Grid::GridView> AddAnimatedBoard(Platform::Scene& scene, Platform::GameObject& board);

}  // namespace Match3::Scenes
