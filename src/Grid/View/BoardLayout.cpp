// The board's fit into the camera's view.
#include "Grid/View/BoardLayout.h"

#include <algorithm>

namespace Match3::Grid {

// Finds the free rectangle of the view, picks the largest square cell that fits it both ways, and
// centres the board there. Rows and columns must be above zero, since both are divisors.
BoardLayout BoardLayout::Fit(const Platform::OrthoView& view, const std::optional<ScreenInsets>& insets, float padding,
                             float verticalOffset, int rows, int columns) {
    const float height = 2.0f * view.halfHeight;
    const float width = height * view.Aspect();
    const float rowCount = static_cast<float>(rows);
    const float columnCount = static_cast<float>(columns);
    float centreX = 0.0f;
    float centreY = verticalOffset;
    float spaceW = width;
    float spaceH = height;
    if (insets) {
        // The free space between the interface's bars, in world units, the frame's trim inside it.
        const float screenY = static_cast<float>(view.height);
        const float unitsPerPixel = screenY > 0.0f ? height / screenY : 0.0f;
        // Bars wider than the view leave zero space, and so a cell size of zero, never a negative
        // one.
        spaceW = std::max(0.0f, width - (insets->left + insets->right) * unitsPerPixel - 2.0f * padding);
        spaceH = std::max(0.0f, height - (insets->top + insets->bottom) * unitsPerPixel - 2.0f * padding);
        centreX = view.center.x + (insets->left - insets->right) * 0.5f * unitsPerPixel;
        centreY = view.center.y - height * 0.5f + insets->bottom * unitsPerPixel + padding + spaceH * 0.5f;
    }
    BoardLayout layout;
    // The tighter direction decides: 6 x 10 units for 8 columns and 10 rows gives min(1, 0.75) x
    // 0.98 = 0.735.
    layout.cellSize = std::min(spaceH / rowCount, spaceW / columnCount) * FitShare;
    // The origin is a cell's centre, half a cell inside the board's edge: 8 columns of size 1
    // around 0 start at 0.5 - 4 = -3.5.
    layout.origin = {centreX + layout.cellSize / 2.0f - layout.cellSize * columnCount / 2.0f,
                     centreY + layout.cellSize / 2.0f - layout.cellSize * rowCount / 2.0f, 0.0f};
    layout.centre = {centreX, centreY};
    return layout;
}

}  // namespace Match3::Grid
