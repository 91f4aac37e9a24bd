// The level scene's animated board: the backdrop, the board frame, the tile pool, the grid view and the
// swipe input on the board object.
#pragma once

#include <memory>

#include "Grid/View/BoardLayout.h"
#include "Grid/View/GridView.h"
#include "Platform/Math/Vector.h"

namespace Match3::Platform {
class GameObject;
class Scene;
}  // namespace Match3::Platform

namespace Match3::Scenes {

// World y of the board's centre: a little below the middle, leaving the top to the level's bar.
inline constexpr float BoardVerticalOffset = -0.35f;

// The level scene's camera: where it stands and the world units from its centre to the top edge.
inline constexpr Platform::Vec3 LevelCameraPosition{0.0f, 0.0f, -10.0f};
inline constexpr float LevelCameraSize = 5.0f;

// Where the animated board puts the cells of a `rows` × `columns` board on a screen of this many
// pixels: the grid view's own fit, between the level's bars, read without a scene.
Grid::BoardLayout LevelBoardLayout(Platform::Vec2 screen, int rows, int columns);

// Adds the backdrop, frame and tile pool to the scene and the grid view and swipe handler to `board`;
// call after the bootstrapper (the pool registers itself when created).
std::shared_ptr<Grid::GridView> AddAnimatedBoard(Platform::Scene& scene, Platform::GameObject& board);

}  // namespace Match3::Scenes
