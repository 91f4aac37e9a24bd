// Window or offscreen software surface, event pumping, presenting and screenshots.
#include "Platform/Render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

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
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer == nullptr) throw std::runtime_error(std::string("No renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _device = std::make_shared<RenderDevice>(RenderDevice{_renderer});
    _world = std::make_shared<RenderList>();
    _overlays = std::make_shared<RenderList>();
    _layer = std::make_unique<FrameLayer>();
    _scaled = std::make_unique<ScaledTextureCache>();
    _quads = std::make_unique<QuadStage>();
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

void Graphics::SetVSync(bool on) {
    if (_window != nullptr) SDL_RenderSetVSync(_renderer, on ? 1 : 0);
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
    if (_window != nullptr) SDL_RenderPresent(_renderer);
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
