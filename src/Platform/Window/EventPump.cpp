// SDL's events into the input state: pointer (mouse and touch), keys, text, wheel, focus and window changes.
#include "Platform/Window/EventPump.h"

#include <SDL.h>

#include "Platform/Input/Input.h"
#include "Platform/Math/Vector.h"
#include "Platform/Window/Window.h"

namespace Match3::Platform {

// Drains the whole queue even after a quit event, so input queued behind it is still delivered
// before false is returned.
bool PumpEvents(Input& input, const Window* window, WindowSurface& surface) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Asked again for every event, so a position uses the size the surface reports after the
        // events before it were handled.
        const float w = static_cast<float>(surface.Width());
        const float h = static_cast<float>(surface.Height());
        // Mouse events come in window points; on a high-density display the drawing surface (and the
        // camera's screen pixels) has more pixels than that.
        float sx = 1.0f;
        float sy = 1.0f;
        if (window != nullptr) {
            int pointsW = 0;
            int pointsH = 0;
            SDL_GetWindowSize(window->Handle(), &pointsW, &pointsH);
            // A window that reports no size keeps the factors at 1 and avoids a division by zero.
            if (pointsW > 0 && pointsH > 0) {
                sx = w / static_cast<float>(pointsW);
                sy = h / static_cast<float>(pointsH);
            }
        }
        // Scales to surface pixels and flips y, as SDL counts down from the top. With an 800 by
        // 600 window on a 1600 by 1200 surface, a click at (100, 50) becomes (200, 1100).
        const auto mouse = [&](int x, int y) {
            return Vec2{static_cast<float>(x) * sx, h - static_cast<float>(y) * sy};
        };
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also send mouse events made from touches, marked with this id. The
                // finger events below already report those touches, so letting these through would
                // count each press twice.
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    input.PointerDown(mouse(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    input.PointerUp(mouse(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(mouse(event.motion.x, event.motion.y));
                break;
            // Finger positions are fractions of the window from 0 to 1, so they are multiplied by
            // the surface size directly, without sx and sy: (0.25, 0.25) on 1600 by 1200 gives
            // (400, 900).
            case SDL_FINGERDOWN: input.PointerDown({event.tfinger.x * w, h - event.tfinger.y * h}); break;
            case SDL_FINGERMOTION: input.PointerMove({event.tfinger.x * w, h - event.tfinger.y * h}); break;
            case SDL_FINGERUP: input.PointerUp({event.tfinger.x * w, h - event.tfinger.y * h}); break;
            // After a target reset only the contents of render targets are gone; after a device
            // reset the textures themselves must be made again.
            case SDL_RENDER_TARGETS_RESET: surface.TexturesLost(false); break;
            case SDL_RENDER_DEVICE_RESET: surface.TexturesLost(true); break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) input.EscapeDown();
                if (key == SDLK_BACKSPACE) input.Backspace();
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) input.ReturnDown();
                // Either Ctrl or the GUI key (Command on a Mac) makes V a paste.
                if (key == SDLK_v && (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && SDL_HasClipboardText()) {
                    if (char* clip = SDL_GetClipboardText()) {
                        input.Paste(clip);
                        // SDL hands out an allocated copy of the clipboard, which must go back
                        // through SDL_free.
                        SDL_free(clip);
                    }
                }
                break;
            }
            case SDL_TEXTINPUT: input.TypeText(event.text.text); break;
            case SDL_MOUSEWHEEL: {
                // Smooth wheels and touchpads report fractions that the whole-number field may
                // round to 0; that field is used only when the precise one is 0.
                const float notches = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
                // A flipped direction means the system has reversed the sign, so it is turned back
                // here.
                input.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
                break;
            }
            case SDL_WINDOWEVENT:
                // Runs for every kind of window event, focus changes included, not just for a new
                // size.
                surface.WindowChanged();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.FocusGained();
                break;
            // A phone build returns to the foreground through this event.
            case SDL_APP_DIDENTERFOREGROUND: input.FocusGained(); break;
            case SDL_APP_DIDENTERBACKGROUND: input.WentToBackground(); break;
            default: break;
        }
    }
    return open;
}

}  // namespace Match3::Platform
