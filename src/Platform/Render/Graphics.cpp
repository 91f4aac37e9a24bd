// The renderer on the window or an offscreen software surface, the window's canvas, presenting and screenshots.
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
#include "Platform/Render/RenderDevice.h"
#include "Platform/Render/RenderList.h"
#include "Platform/Render/Texture.h"
#include "Platform/SoftwareRender/FrameLayer.h"
#include "Platform/SoftwareRender/QuadStage.h"
#include "Platform/SoftwareRender/ScaledTextureCache.h"
#include "Platform/SoftwareRender/TurnedCopy.h"
#include "Platform/Window/Window.h"

namespace Match3::Platform {
namespace {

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

}  // namespace

Graphics::Graphics(const EngineOptions& options) : _width(options.width), _height(options.height) {
    Window::StartVideo(options);
    if (options.headless) {
        // ARGB8888 on both sides (see Texture::Bind) keeps the software renderer on its fast blitters.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (_surface == nullptr) throw std::runtime_error(std::string("No offscreen surface: ") + SDL_GetError());
        _renderer = SDL_CreateSoftwareRenderer(_surface);
    } else {
        _window = std::make_unique<Window>(options);
        // A renderer named in SDL_RENDER_DRIVER is the user's choice and kept.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool rendererChosen = driver != nullptr && *driver != '\0';
        if (rendererChosen || !NoGpuDevice()) {
            _renderer = SDL_CreateRenderer(_window->Handle(), -1, SDL_RENDERER_ACCELERATED);
        } else {
            Log::Info("[Graphics] No GPU device; using the software renderer");
        }
        if (_renderer != nullptr && !rendererChosen && DrawsThroughSoftwareGl(_renderer)) {
            Log::Info("[Graphics] OpenGL draws on the processor here; using the software renderer");
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
        }
        if (_renderer == nullptr && !OpenWindowCanvas()) {
            _renderer = SDL_CreateRenderer(_window->Handle(), -1, SDL_RENDERER_SOFTWARE);
        }
        // A canvas is copied onto the window's surface, which never waits for the display.
        _window->SetPresenter(_surface == nullptr ? _renderer : nullptr);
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
    _turned = std::make_unique<TurnedCopy>();
    // Pictures read before the graphics existed are bound as they are drawn.
    _picturesBound = Texture::LoadedCount();
}

bool Graphics::OpenWindowCanvas() {
    // The window's own pixels, not a GL texture behind its surface (unless the user asks for one).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Surface* window = SDL_GetWindowSurface(_window->Handle());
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
    SDL_Surface* window = SDL_GetWindowSurface(_window->Handle());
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
    return SDL_GetWindowSurface(_window->Handle());
}

void Graphics::SetCaching(bool on) {
    _caching = on;
    _layer->ForgetScreen();
    if (!on) {
        _layer->Release();
        _scaled->Clear();
        _quads->Clear();
        _turned->Clear();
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
    // The window goes last, with the member.
}

// Asks the renderer and not the options, because resizing and high-density displays make the
// drawing surface differ from the requested size.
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

void Graphics::WindowChanged() {
    if (_window != nullptr && _surface != nullptr) FitWindowCanvas();
    _layer->ForgetScreen();
}

void Graphics::TexturesLost(bool device) {
    _layer->Release();
    _layer->ForgetScreen();
    if (device) {
        _scaled->Clear();
        _quads->Clear();
    }
}

void Graphics::Present() {
    _presented = false;
    if (_window == nullptr || _layer->Unchanged()) return;
    // On the window's canvas this runs the frame's queued drawing; the canvas then goes to the window.
    SDL_RenderPresent(_renderer);
    if (_surface != nullptr) {
        SDL_Surface* window = SDL_GetWindowSurface(_window->Handle());
        if (window == nullptr || !CopyCanvas(*_surface, *window) || SDL_UpdateWindowSurface(_window->Handle()) != 0) return;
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

// Reads the pixels back from the renderer. With a GPU renderer this belongs before Present, as SDL
// leaves the back buffer undefined afterwards.
bool Graphics::SaveScreenshot(const std::filesystem::path& file) const {
    const int w = Width();
    const int h = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot == nullptr) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    // The surface and the read use the same pixel format, so rows go straight into its memory,
    // with pitch giving the distance between them.
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    // Writes the file only after a successful read, so a failed read leaves no new picture behind.
    // Both failures share the log line below, and the surface is freed on either path.
    if (ok) ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) Log::Error("Screenshot failed for " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace Match3::Platform
