// What a renderer gets while the frame is drawn: the SDL renderer, the camera's mapping from world
// units to pixels (world layer only), texture binding and reusable geometry buffers.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/OrthoView.h"

namespace Match3::Platform {

struct RenderDevice;
class Texture;

enum class BlendMode { Alpha, Additive };

class DrawContext {
public:
    DrawContext(std::shared_ptr<RenderDevice> device, int width, int height, std::optional<OrthoView> view);

    SDL_Renderer* Renderer() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

    // The camera mapping; only world renderers, which are drawn only when a camera exists, may use it.
    bool HasCamera() const { return _view.has_value(); }
    const OrthoView& View() const { return *_view; }
    float PixelsPerUnit() const { return _view->PixelsPerUnit(); }
    // A world point in SDL pixel coordinates (origin top-left).
    Vec2 ToPixels(Vec3 world) const {
        const Vec3 screen = _view->WorldToScreen(world);
        return {screen.x, static_cast<float>(_height) - screen.y};
    }

    // Uploads the texture if needed; null when it cannot be drawn.
    SDL_Texture* Bind(Texture& texture);

    // Triangles in pixel coordinates, optionally textured, blended as asked.
    void DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend = BlendMode::Alpha);

    // Buffers renderers may fill and hand to DrawTriangles, kept between draws to avoid allocations.
    std::vector<SDL_Vertex>& Vertices() { return _vertices; }
    std::vector<int>& Indices() { return _indices; }

private:
    std::shared_ptr<RenderDevice> _device;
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
