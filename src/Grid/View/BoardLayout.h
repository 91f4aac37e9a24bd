// Where a board's cells lie in the world: the size of a cell and the centre of cell (0, 0), fitted into
// what a camera shows, less the screen edges the interface covers. A pure rule: the same view, insets
// and board size always give the same layout, with or without a picture.
#pragma once

#include <optional>

#include "Platform/Math/Vector.h"
#include "Platform/Render/OrthoView.h"

namespace Match3::Grid {

// Screen pixels along each edge that the interface covers.
struct ScreenInsets {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

struct BoardLayout {
    // Share of the free space the fitted board may fill.
    static constexpr float FitShare = 0.98f;

    Platform::Vec3 origin{-4.0f, -5.0f, 0.0f};  // the centre of cell (0, 0)
    float cellSize = 1.0f;
    Platform::Vec2 centre;  // the middle of the free space, where the board's frame goes

    // Fits `rows` × `columns` cells into the camera's view: with `padding` world units of frame around
    // them between the insets when there are any, else in the whole view with their centre at world
    // (0, verticalOffset).
    static BoardLayout Fit(const Platform::OrthoView& view, const std::optional<ScreenInsets>& insets, float padding,
                           float verticalOffset, int rows, int columns);

    // World point of a cell's centre: origin + cell size × (col, row, 0).
    Platform::Vec3 CellCentre(int row, int col) const {
        return {origin.x + cellSize * static_cast<float>(col), origin.y + cellSize * static_cast<float>(row), origin.z};
    }
};

}  // namespace Match3::Grid
