// Window or offscreen software surface, event pumping, presenting and screenshots.
#include "Platform/Render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <stdexcept>
#include <string>

#include "Platform/Diagnostics/Errors.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/RenderDevice.h"
#include "Platform/Render/FrameLayer.h"
#include "Platform/Render/QuadStage.h"
#include "Platform/Render/RenderList.h"
#include "Platform/Render/ScaledTextureCache.h"

namespace Match3::Platform {
namespace {

// Video drivers that run without ever showing a window.
bool ShowsNoWindow(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Whether `renderer` draws through an OpenGL that rasterises on the processor (Mesa's llvmpipe or
// softpipe, as under Xvfb): there the game's own software renderer is faster and smaller. Reads the
// GL_RENDERER string from the context SDL's renderer made current.
bool DrawsThroughSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (address == nullptr) return false;
    GetString getString = nullptr;
    std::memcpy(&getString, &address, sizeof getString);
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* text = getString(GlRenderer);
    if (text == nullptr) return false;
    const std::string name(reinterpret_cast<const char*>(text));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

// On Linux without a GPU device node OpenGL can only rasterise on the processor; starting it just to
// find that out costs tens of megabytes and milliseconds, so the software renderer is taken at once.
bool NoGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidia0", error);
#else
    return false;
#endif
}

[[noreturn]] void NoDisplay(const std::string& problem) {
    throw NoDisplayError("no display found (" + problem +
                         "): set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
}

}  // namespace

Graphics::Graphics(const EngineOptions& options) : _width(options.width), _height(options.height) {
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
    if (options.headless) {
        // ARGB8888 on both sides (see Texture::Bind) keeps the software renderer on its fast blitters.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (_surface == nullptr) throw std::runtime_error(std::string("No offscreen surface: ") + SDL_GetError());
        _renderer = SDL_CreateSoftwareRenderer(_surface);
    } else {
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _width,
                                   _height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window == nullptr) NoDisplay(std::string("no window could be created: ") + SDL_GetError());
        // A renderer named in SDL_RENDER_DRIVER is the user's choice and kept.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool rendererChosen = driver != nullptr && *driver != '\0';
        if (rendererChosen || !NoGpuDevice()) {
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        } else {
            Log::Info("[Graphics] No GPU device; using the software renderer");
        }
        if (_renderer != nullptr && !rendererChosen && DrawsThroughSoftwareGl(_renderer)) {
            Log::Info("[Graphics] OpenGL draws on the processor here; using the software renderer");
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
        }
        if (_renderer == nullptr && !OpenWindowCanvas()) {
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (_renderer == nullptr) throw std::runtime_error(std::string("No renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _device = std::make_shared<RenderDevice>(RenderDevice{_renderer});
    _world = std::make_shared<RenderList>();
    _overlays = std::make_shared<RenderList>();
    _layer = std::make_unique<FrameLayer>();
    // Present shows no frame found unchanged, so a window keeps the last one whatever the renderer.
    _layer->SetWindowKeepsFrame(_window != nullptr);
    _scaled = std::make_unique<ScaledTextureCache>();
    _quads = std::make_unique<QuadStage>();
}

bool Graphics::OpenWindowCanvas() {
    // The window's own pixels, not a GL texture behind its surface (unless the user asks for one).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Surface* window = SDL_GetWindowSurface(_window);
    if (window == nullptr) return false;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = canvas != nullptr ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (renderer == nullptr) {
        if (canvas != nullptr) SDL_FreeSurface(canvas);
        return false;
    }
    // Copied to the window as it is, not blended onto it.
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    _surface = canvas;
    _renderer = renderer;
    return true;
}

void Graphics::FitWindowCanvas() {
    SDL_Surface* window = SDL_GetWindowSurface(_window);
    if (window == nullptr || (window->w == _surface->w && window->h == _surface->h)) return;
    // A new canvas needs a new renderer: what was made for the old one goes with it, as after a device
    // reset, and the textures see the old token expire.
    _layer->Release();
    _layer->ForgetScreen();
    _scaled->Clear();
    _quads->Clear();
    _device.reset();
    SDL_Renderer* oldRenderer = _renderer;
    SDL_Surface* oldCanvas = _surface;
    _renderer = nullptr;
    _surface = nullptr;
    const bool opened = OpenWindowCanvas();
    SDL_DestroyRenderer(oldRenderer);
    SDL_FreeSurface(oldCanvas);
    if (!opened) throw std::runtime_error(std::string("No canvas for the resized window: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _device = std::make_shared<RenderDevice>(RenderDevice{_renderer});
}

void Graphics::ForgetScreen() { _layer->ForgetScreen(); }

SDL_Surface* Graphics::Screen() const {
    if (_surface != nullptr) return _surface;
    SDL_RendererInfo info{};
    if (_window == nullptr || SDL_GetRendererInfo(_renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return nullptr;
    }
    // A software renderer on a window draws on the window's surface.
    return SDL_GetWindowSurface(_window);
}

void Graphics::SetCaching(bool on) {
    _caching = on;
    _layer->ForgetScreen();
    if (!on) {
        _layer->Release();
        _scaled->Clear();
        _quads->Clear();
    }
}

Graphics::~Graphics() {
    // Textures that outlive the graphics see the token expire and leave their SDL textures to the renderer.
    _device.reset();
    // Their SDL textures go before the renderer.
    _layer.reset();
    _scaled.reset();
    _quads.reset();
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
    if (_window != nullptr) SDL_DestroyWindow(_window);
}

int Graphics::Width() const {
    if (_renderer == nullptr) return _width;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int Graphics::Height() const {
    if (_renderer == nullptr) return _height;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

bool Graphics::SetVSync(bool on) {
    if (_window == nullptr || _surface != nullptr) return false;
    const int wanted = on ? 1 : 0;
    if (_vsync != wanted && SDL_RenderSetVSync(_renderer, wanted) == 0) _vsync = wanted;
    return _vsync == 1;
}

bool Graphics::PumpEvents(Input& input) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const float w = static_cast<float>(Width());
        const float h = static_cast<float>(Height());
        // Mouse events come in window points; on a high-density display the drawing surface (and the
        // camera's screen pixels) has more pixels than that.
        float sx = 1.0f;
        float sy = 1.0f;
        if (_window != nullptr) {
            int pointsW = 0;
            int pointsH = 0;
            SDL_GetWindowSize(_window, &pointsW, &pointsH);
            if (pointsW > 0 && pointsH > 0) {
                sx = w / static_cast<float>(pointsW);
                sy = h / static_cast<float>(pointsH);
            }
        }
        const auto mouse = [&](int x, int y) {
            return Vec2{static_cast<float>(x) * sx, h - static_cast<float>(y) * sy};
        };
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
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
            case SDL_FINGERDOWN: input.PointerDown({event.tfinger.x * w, h - event.tfinger.y * h}); break;
            case SDL_FINGERMOTION: input.PointerMove({event.tfinger.x * w, h - event.tfinger.y * h}); break;
            case SDL_FINGERUP: input.PointerUp({event.tfinger.x * w, h - event.tfinger.y * h}); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The cached layer (and after a device reset every copy) lost its pixels.
                _layer->Release();
                _layer->ForgetScreen();
                if (event.type == SDL_RENDER_DEVICE_RESET) {
                    _scaled->Clear();
                    _quads->Clear();
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) input.EscapeDown();
                if (key == SDLK_BACKSPACE) input.Backspace();
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) input.ReturnDown();
                if (key == SDLK_v && (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && SDL_HasClipboardText()) {
                    if (char* clip = SDL_GetClipboardText()) {
                        input.Paste(clip);
                        SDL_free(clip);
                    }
                }
                break;
            }
            case SDL_TEXTINPUT: input.TypeText(event.text.text); break;
            case SDL_MOUSEWHEEL: {
                const float notches = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
                input.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
                break;
            }
            case SDL_WINDOWEVENT:
                // Shown, moved or resized: the window's pixels may have to be drawn again.
                if (_window != nullptr && _surface != nullptr) FitWindowCanvas();
                _layer->ForgetScreen();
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

void Graphics::Present() {
    _presented = false;
    if (_window == nullptr || _layer->Unchanged()) return;
    // On the window's canvas this runs the frame's queued drawing; the canvas then goes to the window.
    SDL_RenderPresent(_renderer);
    if (_surface != nullptr) {
        SDL_Surface* window = SDL_GetWindowSurface(_window);
        if (window == nullptr || !CopyCanvas(*_surface, *window) || SDL_UpdateWindowSurface(_window) != 0) return;
    }
    _presented = true;
    if (!_shownOnce) {
        // One line a run: start-up time is read from the log (scripts/idle-cpu.sh waits for it).
        _shownOnce = true;
        SDL_RendererInfo info{};
        const std::string name = SDL_GetRendererInfo(_renderer, &info) == 0 && info.name != nullptr ? info.name : "?";
        Log::Info("[Graphics] First frame shown " + std::to_string(SDL_GetTicks64()) + " ms after SDL started (" +
                  (_surface != nullptr ? std::string("canvas, ") : std::string()) + name + " renderer)");
    }
}

bool Graphics::CopyCanvas(SDL_Surface& canvas, SDL_Surface& window) {
    // A window in the canvas's byte order (its fourth byte unused or alpha) takes the rows as they are.
    const Uint32 format = window.format->format;
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || window.w != canvas.w ||
        window.h != canvas.h) {
        return SDL_BlitSurface(&canvas, nullptr, &window, nullptr) == 0;
    }
    if (SDL_MUSTLOCK(&window) && SDL_LockSurface(&window) != 0) return false;
    const auto rowBytes = static_cast<std::size_t>(canvas.w) * 4;
    for (int row = 0; row < canvas.h; ++row) {
        std::memcpy(static_cast<std::uint8_t*>(window.pixels) + static_cast<std::ptrdiff_t>(row) * window.pitch,
                    static_cast<const std::uint8_t*>(canvas.pixels) + static_cast<std::ptrdiff_t>(row) * canvas.pitch,
                    rowBytes);
    }
    if (SDL_MUSTLOCK(&window)) SDL_UnlockSurface(&window);
    return true;
}

bool Graphics::SaveScreenshot(const std::filesystem::path& file) const {
    const int w = Width();
    const int h = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot == nullptr) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) Log::Error("Screenshot failed for " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace Match3::Platform
