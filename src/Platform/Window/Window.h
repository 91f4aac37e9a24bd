// The game's window: SDL's video start (a windowed run never goes on invisibly without a display),
// the window itself, and whether presenting to it waits for the display.
#pragma once

struct SDL_Window;
struct SDL_Renderer;

namespace Match3::Platform {

struct EngineOptions;

class Window {
public:
    // Starts SDL's video, on its driver that shows nothing when `options` are headless. A windowed run
    // throws NoDisplayError when there is no display, or when SDL fell back to a driver that shows no
    // window and the user named none in SDL_VIDEODRIVER; a headless one throws std::runtime_error when
    // video cannot start.
    static void StartVideo(const EngineOptions& options);

    // Opens the resizable window of the options' title and size; NoDisplayError when it cannot.
    explicit Window(const EngineOptions& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* Handle() const { return _window; }

    // The renderer that presents onto the window; null when frames are copied onto the window's
    // surface instead, which never waits for the display.
    void SetPresenter(SDL_Renderer* renderer) {
        _presenter = renderer;
        _vsync = -1;
    }
    // Asks for presents that wait for the display; returns whether they do.
    bool SetVSync(bool on);

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _presenter = nullptr;
    int _vsync = -1;  // as last set: 0 off, 1 on, -1 not yet
};

}  // namespace Match3::Platform
