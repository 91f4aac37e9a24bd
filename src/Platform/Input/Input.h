// Pointer and key state of the current frame. The window loop (or a headless script) feeds it;
// game code only reads it.
#pragma once

#include <string>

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
    // Mouse-wheel notches this frame; positive scrolls the content up (the wheel turned away from the user).
    float WheelThisFrame() const { return _wheel; }
    // Text typed this frame (UTF-8), with what was pasted appended in the order it came.
    const std::string& TextThisFrame() const { return _text; }
    // How many times backspace was pressed (or auto-repeated) this frame.
    int BackspacesThisFrame() const { return _backspaces; }
    bool ReturnPressedThisFrame() const { return _return; }
    // The application came back to the foreground (window focus regained) in this frame.
    bool FocusGainedThisFrame() const { return _focusGained; }
    // The application was sent to the background (a phone's home key, a browser tab hidden) in this frame.
    bool WentToBackgroundThisFrame() const { return _background; }

    // Feeding, by the window loop or a script; the per-frame flags are cleared by BeginFrame.
    void BeginFrame() {
        _pressed = false;
        _released = false;
        _escape = false;
        _wheel = 0.0f;
        _text.clear();
        _backspaces = 0;
        _return = false;
        _focusGained = false;
        _background = false;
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
    void Wheel(float notches) { _wheel += notches; }
    void TypeText(const std::string& utf8) { _text += utf8; }
    // Pasted text arrives as typed text; a single-line field drops its line breaks.
    void Paste(const std::string& utf8) { _text += utf8; }
    void Backspace() { ++_backspaces; }
    void ReturnDown() { _return = true; }
    void FocusGained() { _focusGained = true; }
    void WentToBackground() { _background = true; }

private:
    Vec2 _position{};
    bool _held = false;
    bool _pressed = false;
    bool _released = false;
    bool _escape = false;
    float _wheel = 0.0f;
    std::string _text;
    int _backspaces = 0;
    bool _return = false;
    bool _focusGained = false;
    bool _background = false;
};

}  // namespace Match3::Platform
