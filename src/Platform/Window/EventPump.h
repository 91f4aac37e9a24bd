// The event pump: SDL's pending events turned into the input state, with what concerns the drawing
// surface (a changed window, lost textures) handed to it at its place among the events.
#pragma once

namespace Match3::Platform {

class Input;
class Window;

// The drawing side as the pump sees it.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    // The drawing surface's size in pixels; pointer positions are given in them.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The window was shown, moved or resized: its pixels may have to be drawn again.
    virtual void WindowChanged() = 0;
    // The renderer lost what it drew into its render targets, or with `device` every texture.
    virtual void TexturesLost(bool device) = 0;
};

// Reads the pending events into `input`; returns false when the window was closed. `window` (null
// headless) gives the pointer's scale: mouse events come in window points, and on a high-density
// display the surface has more pixels than that.
bool PumpEvents(Input& input, const Window* window, WindowSurface& surface);

}  // namespace Match3::Platform
