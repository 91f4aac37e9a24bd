// What a renderer gets while the frame is drawn: the SDL renderer, the camera's mapping from world
// units to pixels (world layer only), texture binding and reusable geometry buffers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/OrthoView.h"

namespace Match3::Platform {

struct RenderDevice;
class Texture;
class FrameLayer;
class ScaledTextureCache;
class QuadStage;
class TurnedCopy;

// What the graphics keep between frames to draw faster; any may be null.
struct RenderCaches {
    FrameLayer* layer = nullptr;
    ScaledTextureCache* scaled = nullptr;
    QuadStage* quads = nullptr;
    SDL_Surface* screen = nullptr;  // what the software renderer draws on, to blend copies onto directly
    TurnedCopy* turned = nullptr;   // turns copies blended onto `screen`
};

enum class BlendMode { Alpha, Additive };

class DrawContext {
public:
    DrawContext(std::shared_ptr<RenderDevice> device, int width, int height, std::optional<OrthoView> view,
                RenderCaches caches = {});
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;
    ~DrawContext();

    // The SDL renderer, for drawing with SDL directly. Asking for it draws what was recorded so far,
    // so direct drawing always lands in order (and the frame is drawn in full).
    SDL_Renderer* Renderer() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

    // The camera mapping; only world renderers, which are drawn only when a camera exists, may use it.
    bool HasCamera() const { return _view.has_value(); }
    const OrthoView& View() const { return *_view; }
    float PixelsPerUnit() const { return _view->PixelsPerUnit(); }
    // Replaces the camera mapping, for world renderers an overlay draws among the overlays.
    void SetView(std::optional<OrthoView> view) { _view = view; }
    // A world point in SDL pixel coordinates (origin top-left).
    Vec2 ToPixels(Vec3 world) const {
        const Vec3 screen = _view->WorldToScreen(world);
        return {screen.x, static_cast<float>(_height) - screen.y};
    }

    // Uploads the texture if needed; null when it cannot be drawn.
    SDL_Texture* Bind(Texture& texture);

    // Copies `source` of the texture (pixels, rows top first) to `target` (screen pixels), turned by
    // `angle` degrees clockwise about `centre` (relative to the target's top-left corner), mirrored by
    // `flip`, tinted by `tint`. A texture drawn at a steady size is copied from a pre-scaled copy. The
    // texture must live until the frame is drawn.
    void Copy(Texture& texture, const SDL_Rect& source, const SDL_FRect& target, double angle, SDL_FPoint centre,
              SDL_RendererFlip flip, SDL_Color tint, BlendMode blend = BlendMode::Alpha);

    // Triangles in pixel coordinates, optionally textured (by a texture bound through this context),
    // blended as asked.
    void DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend = BlendMode::Alpha);

    // A rectangle (screen pixels) filled with a colour blended by its alpha.
    void FillRect(const SDL_FRect& rect, SDL_Color colour);
    // Clips the draws that follow to `clip` (screen pixels; null or empty: no clip). Drawing in the
    // cached layer ends here.
    void SetClip(const SDL_Rect* clip);

    // The frame's start on the screen: the clear colour (alpha ignored); with a frame layer, the
    // frame's recording starts here and the graphics draw it when the frame ends.
    void Clear(SDL_Color colour);
    // Ends the run of renderers kept in the cached layer (see Renderable::InCachedLayer). Safe to call
    // more than once.
    void EndCachedRun();

    // Buffers renderers may fill and hand to DrawTriangles, kept between draws to avoid allocations.
    std::vector<SDL_Vertex>& Vertices() { return _vertices; }
    std::vector<int>& Indices() { return _indices; }

private:
    bool RecordingLayer() const;
    std::uint64_t ContentOf(SDL_Texture* texture) const;
    // The texture `texture` was bound from this frame (null: not bound here).
    const Texture* PictureOf(SDL_Texture* texture) const;

    std::shared_ptr<RenderDevice> _device;
    RenderCaches _caches;
    // Content ids of the textures bound this frame, so triangle draws can be compared between frames.
    struct Bound {
        SDL_Texture* gpu;
        std::uint64_t content;
        const Texture* picture;
    };
    std::vector<Bound> _bound;
    int _width;
    int _height;
    std::optional<OrthoView> _view;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

SDL_BlendMode ToSdl(BlendMode blend);
// A colour as 8-bit channels, clamped.
SDL_Color ToSdlColor(Color color);

}  // namespace Match3::Platform
