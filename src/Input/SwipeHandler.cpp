// The gesture step: press, release, and the event the finished press makes.
#include "Input/SwipeHandler.h"

#include <cmath>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Input/BoardInputGate.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Tween/PropertyTween.h"

namespace Match3::Input {

void SwipeHandler::Awake() { _camera = Platform::Camera::Main(GetEngine()); }

std::shared_ptr<Platform::Camera> SwipeHandler::FindCamera() {
    // The scene may add its camera after this component; look again while there is none.
    auto camera = Platform::LockAlive(_camera);
    if (!camera) {
        camera = Platform::Camera::Main(GetEngine());
        _camera = camera;
    }
    return camera;
}

void SwipeHandler::Update() {
    // A block also drops a press in progress, so its release makes no event even if the block has
    // ended by then.
    if (BoardInputGate::BlockBoard()) {
        _isDragging = false;
        return;
    }
    const Platform::Input& input = GetEngine().GetInput();
    const bool down = input.PointerPressedThisFrame();
    const bool up = input.PointerReleasedThisFrame();
    const Platform::Vec2 point = input.PointerPosition();
    if (down && !_isDragging) {
        // A press over a button never starts a drag, so its later release is ignored as well.
        if (OverButton(point)) return;
        _startScreenPos = point;
        _isDragging = true;
    }
    // Tested separately from the press, so a press and release within one frame are both handled
    // in this Update, with equal start and end points.
    if (up && _isDragging) {
        _isDragging = false;
        TryFireSwipe(_startScreenPos, point);
    }
}

bool SwipeHandler::OverButton(Platform::Vec2 point) { return BoardInputGate::OverButton(point); }

void SwipeHandler::TryFireSwipe(Platform::Vec2 startScreen, Platform::Vec2 endScreen) {
    const auto view = Platform::LockAlive(_gridView);
    // The camera is checked here because ScreenToWorld uses it without a test of its own.
    if (!view || !FindCamera()) return;
    const Platform::Vec3 a = ScreenToWorld(startScreen);
    const Platform::Vec3 b = ScreenToWorld(endScreen);
    const Platform::Vec2 d{b.x - a.x, b.y - a.y};
    const float length = std::hypot(d.x, d.y);
    Grid::CellPos cell;
    // Only the start must lie on the board; a gesture that begins elsewhere makes no event.
    if (!view->TryWorldToGrid(a, cell)) return;
    // The length is measured in world units, so the threshold does not depend on screen
    // resolution.
    if (length < _minSwipeWorldDistance) {
        Core::EventBus::Publish(Core::TappedEvent{cell});
        return;
    }
    const Grid::CellPos step = CardinalDirection(d * (1.0f / length));
    // From cell (2, 3), a drag of (0.3, -1.2) steps (0, -1) and names (2, 2) as the target.
    // However long the drag, the target is a direct neighbour, and it is not checked against the
    // board's edges.
    Core::EventBus::Publish(Core::SwipedEvent{cell, Grid::CellPos{cell.x + step.x, cell.y + step.y}});
}

Platform::Vec3 SwipeHandler::ScreenToWorld(Platform::Vec2 screenPos) {
    const auto camera = FindCamera();
    // The board lies at z = 0, so the camera's distance from that plane is the depth to project
    // to: a camera at z = -10 gives 10.
    const float depth = std::fabs(camera->GetTransform().Position().z);
    Platform::Vec3 world = camera->ScreenToWorld({screenPos.x, screenPos.y, depth});
    world.z = 0.0f;
    return world;
}

Grid::CellPos SwipeHandler::CardinalDirection(Platform::Vec2 v) {
    // A perfect diagonal counts as horizontal: (0.5, -0.5) steps right.
    if (std::fabs(v.x) >= std::fabs(v.y)) return v.x > 0.0f ? Grid::CellPos{1, 0} : Grid::CellPos{-1, 0};
    return v.y > 0.0f ? Grid::CellPos{0, 1} : Grid::CellPos{0, -1};
}

}  // namespace Match3::Input
