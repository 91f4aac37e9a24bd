// Pointer and key state of the current frame. The window loop (or a headless script) feeds it;
// game code only reads it.
#pragma once

#include "Platform/Math/Vector.h"

namespace Match3::Platform {

class Input {
public:
    // Screen position in pixels, origin at the bottom-left as the camera's screen-to-world expects.
    Vec2 PointerPosition() const { return _position; }
    bool PointerHeld() const { return _held; }
    bool PointerPressedThisFrame() const { return _pressed; }
    bool PointerReleasedThisFrame() const { return _released; }
    bool EscapePressedThisFrame() const { return _escape; }
    // The application came back to the foreground (window focus regained) in this frame.
    bool FocusGainedThisFrame() const { return _focusGained; }

    // Feeding, by the window loop or a script; the per-frame flags are cleared by BeginFrame.
    void BeginFrame() {
        _pressed = false;
        _released = false;
        _escape = false;
        _focusGained = false;
    }
    void PointerDown(Vec2 position) {
        _position = position;
        _held = true;
        _pressed = true;
    }
    void PointerMove(Vec2 position) { _position = position; }
    void PointerUp(Vec2 position) {
        _position = position;
        _held = false;
        _released = true;
    }
    void EscapeDown() { _escape = true; }
    void FocusGained() { _focusGained = true; }

private:
    Vec2 _position{};
    bool _held = false;
    bool _pressed = false;
    bool _released = false;
    bool _escape = false;
    bool _focusGained = false;
};

}  // namespace Match3::Platform
