// Scales a canvas's reference units with the screen size (the game lays out for a 1080 x 1920 screen).
#pragma once

#include "Platform/Scene/Component.h"
#include "Platform/UI/RectLayout.h"

namespace Match3::Platform {

class CanvasScaler : public Component {
public:
    static constexpr Vec2 DefaultReference{1080.0f, 1920.0f};

    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 reference) { _reference = reference; }
    // 0 follows the width, 1 the height; values outside 0..1 are clamped.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }

    // Screen pixels per reference unit on a screen of this size.
    float ScaleFactor(Vec2 screen) const { return ScreenMatchScale(screen, _reference, _match); }

private:
    Vec2 _reference = DefaultReference;
    float _match = 0.5f;
};

}  // namespace Match3::Platform
