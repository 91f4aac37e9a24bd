// The orthographic camera: a half-height in world units, the screen's aspect, a clear colour and
// its transform's position. The engine draws the world through the main camera, the first live one.
#pragma once

#include <memory>

#include "Platform/Math/Vector.h"
#include "Platform/Render/OrthoView.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class Engine;

class Camera : public Component {
public:
    // The first live camera of the active scene, then of the persistent objects; null when there is none.
    static std::shared_ptr<Camera> Main(const Engine& engine);

    float OrthographicSize() const { return _orthographicSize; }
    // Throws std::invalid_argument unless positive and finite.
    void SetOrthographicSize(float halfHeight);
    Color ClearColor() const { return _clearColor; }
    void SetClearColor(Color color) { _clearColor = color; }

    // Screen width / height in pixels.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    OrthoView View() const;

    // Screen pixels (origin bottom-left; z = distance in front of the camera) to world, and back.
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;

private:
    float _orthographicSize = 5.0f;
    Color _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace Match3::Platform
