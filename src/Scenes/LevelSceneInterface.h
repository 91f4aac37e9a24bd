// The level scene's own interface, as an editor would lay it out: the goal strip under the HUD bar
// (one entry per goal: icon, count, checkmark) and the fallback win and lose popups with their stars
// and buttons, all wired to a LevelUIController.
#pragma once

#include "Grid/View/GridView.h"
#include "Platform/Math/Vector.h"

namespace Match3::Platform {
class Scene;
}

namespace Match3::Scenes {

// Reference units of the goal strip, which hangs right under the HUD bar.
inline constexpr float GoalStripHeight = 120.0f;
inline constexpr float GoalStripTop = 318.0f;  // below the 310-unit bar and its gold rule
// A wide window: the strip hangs over the board between the side columns, scaled down to fit them.
inline constexpr float WideGoalStripTop = 12.0f;
inline constexpr float WideGoalStripWidth = 960.0f;
inline constexpr float WideGoalStripScale = 0.75f;
inline constexpr int GoalStripSortOrder = 76;
// Above the store's bars: a popup ends the level.
inline constexpr int PopupSortOrder = 110;

void AddLevelInterface(Platform::Scene& scene);

// The screen pixels the level's interface covers at the top (HUD bar and goal strip) and at the bottom
// (guidance line, toolbar, status bar), with a small gap, on a screen of this size.
Grid::GridView::ScreenInsets LevelInterfaceInsets(Platform::Vec2 screen);

}  // namespace Match3::Scenes
