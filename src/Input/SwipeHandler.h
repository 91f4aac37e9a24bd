// Turns pointer gestures over the board into SwipedEvent (a drag from a cell toward one of its four
// neighbours) and TappedEvent (a short press on a cell). Only the press's start point picks the cell.
#pragma once

#include <memory>

#include "Grid/CellPos.h"
#include "Grid/View/GridView.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Component.h"

namespace Match3::Input {

class SwipeHandler : public Platform::Component {
public:
    static constexpr float DefaultMinSwipeWorldDistance = 0.25f;

    // Scene configuration: the view that maps world points to cells.
    void SetGridView(std::weak_ptr<Grid::GridView> view) { _gridView = std::move(view); }
    void SetMinSwipeWorldDistance(float distance) { _minSwipeWorldDistance = distance; }
    float MinSwipeWorldDistance() const { return _minSwipeWorldDistance; }

    // A press that began on a non-button point is in progress.
    bool IsDragging() const { return _isDragging; }

    // The step toward the neighbour a drag points at; an exact diagonal counts as horizontal.
    static Grid::CellPos CardinalDirection(Platform::Vec2 direction);

protected:
    void Awake() override;
    void Update() override;

private:
    static bool OverButton(Platform::Vec2 point);
    void TryFireSwipe(Platform::Vec2 startScreen, Platform::Vec2 endScreen);
    Platform::Vec3 ScreenToWorld(Platform::Vec2 screenPos);
    std::shared_ptr<Platform::Camera> FindCamera();

    std::weak_ptr<Grid::GridView> _gridView;
    float _minSwipeWorldDistance = DefaultMinSwipeWorldDistance;
    std::weak_ptr<Platform::Camera> _camera;
    bool _isDragging = false;
    Platform::Vec2 _startScreenPos{};
};

}  // namespace Match3::Input
