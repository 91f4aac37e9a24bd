// Camera settings and its screen/world mapping over the current drawing surface.
#include "Platform/Render/Camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"

namespace Match3::Platform {

// Holds the view's half-height and maps points between screen and world through an OrthoView built
// afresh on each call from the transform's position and the drawing surface's size, so a moved
// camera or a resized surface counts at once.
std::shared_ptr<Camera> Camera::Main(const Engine& engine) { return engine.FindFirst<Camera>(); }

void Camera::SetOrthographicSize(float halfHeight) {
    // NaN is not <= 0, so the sign test alone would let it through; the finite test stops it.
    if (!std::isfinite(halfHeight) || halfHeight <= 0.0f) {
        throw std::invalid_argument("A camera's orthographic size must be positive, not " + std::to_string(halfHeight) +
                                    ".");
    }
    _orthographicSize = halfHeight;
}

int Camera::PixelWidth() const { return GetEngine().GetGraphics().Width(); }

int Camera::PixelHeight() const { return GetEngine().GetGraphics().Height(); }

float Camera::Aspect() const { return View().Aspect(); }

OrthoView Camera::View() const {
    OrthoView view;
    view.center = GetTransform().Position();
    view.halfHeight = _orthographicSize;
    Graphics& graphics = GetEngine().GetGraphics();
    // An empty surface counts as one pixel a side, so width over height cannot divide by zero.
    view.width = std::max(1, graphics.Width());
    view.height = std::max(1, graphics.Height());
    return view;
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const { return View().ScreenToWorld(screen); }

Vec3 Camera::WorldToScreen(Vec3 world) const { return View().WorldToScreen(world); }

}  // namespace Match3::Platform
