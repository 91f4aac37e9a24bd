// The drawing surface: a renderer on the window, or (headless) a software renderer drawing into an
// offscreen surface, plus the frame's drawing pass, its render lists, presenting and PNG screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "Platform/Window/EventPump.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Match3::Platform {

class Engine;
class RenderList;
class FrameLayer;
class ScaledTextureCache;
class QuadStage;
class TurnedCopy;
class Window;
struct EngineOptions;
struct RenderDevice;
struct RenderCaches;

class Graphics : public WindowSurface {
public:
    explicit Graphics(const EngineOptions& options);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics() override;

    bool Headless() const { return _window == nullptr; }
    // The window (null headless).
    Window* GetWindow() const { return _window.get(); }
    SDL_Renderer* Renderer() const { return _renderer; }
    // Size of the drawing surface in pixels.
    int Width() const override;
    int Height() const override;
    // From the event pump: a window's canvas is fitted to its new size, and the screen drawn again.
    void WindowChanged() override;
    // From the event pump: the cached layer (and with `device` every copy) lost its pixels.
    void TexturesLost(bool device) override;
    // Draws the frame: the main camera's clear colour, world renderers by sorting order, then the
    // overlays (canvases) by sort order. Without a camera only the overlays are drawn, over black.
    void RenderFrame(Engine& engine);
    // World renderers register here while enabled (see Renderer).
    const std::shared_ptr<RenderList>& WorldRenderers() const { return _world; }
    // Screen overlays drawn after the world in pixel space, e.g. canvases.
    const std::shared_ptr<RenderList>& Overlays() const { return _overlays; }
    // The renderer token textures upload to; it expires before the renderer is destroyed.
    const std::shared_ptr<RenderDevice>& Device() const { return _device; }
    // Shows the frame in the window, unless it is the same as the one the window shows already.
    void Present();
    // Whether the last Present showed a new frame (and so waited for vsync when that is on).
    bool Presented() const { return _presented; }
    // The caches that make frames cheaper (the cached bottom layer, pre-scaled textures) are on unless
    // turned off; the pictures are the same either way, which tests and comparisons check.
    bool Caching() const { return _caching; }
    void SetCaching(bool on);
    const FrameLayer& Layer() const { return *_layer; }
    // A frame the same as the last one is not drawn again while the screen still shows it: code that
    // draws on Renderer() outside the render pass says so here.
    void ForgetScreen();
    const ScaledTextureCache& ScaledTextures() const { return *_scaled; }
    const QuadStage& Quads() const { return *_quads; }
    // Writes what was last drawn as a PNG; false (and a logged error) on failure.
    bool SaveScreenshot(const std::filesystem::path& file) const;

private:
    RenderCaches Caches() const;
    // A window without a GPU renderer is drawn by the software renderer on a canvas of the window's
    // size in ARGB8888, the order every texture is kept in, so the renderer's fast blends apply as they
    // do headless (the window's own surface may be another order); Present copies it to the window.
    bool OpenWindowCanvas();
    // After a resize: a new canvas (and renderer) of the window's size.
    void FitWindowCanvas();
    // The canvas onto the window's surface; false when SDL refuses.
    static bool CopyCanvas(SDL_Surface& canvas, SDL_Surface& window);
    // The surface a software renderer draws on (null for a GPU renderer).
    SDL_Surface* Screen() const;

    std::unique_ptr<Window> _window;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // the software renderer's target: headless, or a window's canvas
    std::shared_ptr<RenderDevice> _device;
    std::shared_ptr<RenderList> _world;
    std::shared_ptr<RenderList> _overlays;
    std::unique_ptr<FrameLayer> _layer;
    std::unique_ptr<ScaledTextureCache> _scaled;
    std::unique_ptr<QuadStage> _quads;
    std::unique_ptr<TurnedCopy> _turned;
    bool _caching = true;
    std::uint64_t _picturesBound = 0;  // Texture::LoadedCount when the loaded pictures were last bound
    bool _presented = false;
    bool _shownOnce = false;  // a first frame reached the window
    int _width = 0;
    int _height = 0;
};

}  // namespace Match3::Platform
