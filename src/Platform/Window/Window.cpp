// SDL's video start with its display checks, the window, and vsync on the renderer that presents.
#include "Platform/Window/Window.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "Platform/Diagnostics/Errors.h"
#include "Platform/Engine/Engine.h"

namespace Match3::Platform {
namespace {

// Video drivers that run without ever showing a window.
bool ShowsNoWindow(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

[[noreturn]] void NoDisplay(const std::string& problem) {
    throw NoDisplayError("no display found (" + problem +
                         "): set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
}

}  // namespace

void Window::StartVideo(const EngineOptions& options) {
    if (options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    // A driver named in SDL_VIDEODRIVER is the user's choice, even one that shows nothing.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool chosenByUser = requested != nullptr && *requested != '\0';
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!options.headless) NoDisplay(std::string("SDL video could not start: ") + SDL_GetError());
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    }
    // Without a display SDL falls through to a driver that shows nothing, and a windowed run would
    // go on invisibly until killed.
    if (!options.headless && !chosenByUser && ShowsNoWindow(SDL_GetCurrentVideoDriver())) {
        NoDisplay(std::string("SDL fell back to its ") + SDL_GetCurrentVideoDriver() +
                  " video driver, which shows no window");
    }
}

Window::Window(const EngineOptions& options) {
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) NoDisplay(std::string("no window could be created: ") + SDL_GetError());
}

Window::~Window() { SDL_DestroyWindow(_window); }

bool Window::SetVSync(bool on) {
    if (_presenter == nullptr) return false;
    const int wanted = on ? 1 : 0;
    if (_vsync != wanted && SDL_RenderSetVSync(_presenter, wanted) == 0) _vsync = wanted;
    return _vsync == 1;
}

}  // namespace Match3::Platform
