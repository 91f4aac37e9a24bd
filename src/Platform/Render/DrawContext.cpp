// Texture binding and triangle submission for the render pass.
#include "Platform/Render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "Platform/Render/RenderDevice.h"
#include "Platform/Render/Texture.h"

namespace Match3::Platform {

DrawContext::DrawContext(std::shared_ptr<RenderDevice> device, int width, int height, std::optional<OrthoView> view)
    : _device(std::move(device)), _width(width), _height(height), _view(view) {}

SDL_Renderer* DrawContext::Renderer() const { return _device ? _device->renderer : nullptr; }

SDL_Texture* DrawContext::Bind(Texture& texture) { return texture.Bind(_device); }

void DrawContext::DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty() || indices.empty() || Renderer() == nullptr) return;
    const SDL_BlendMode mode = ToSdl(blend);
    if (texture != nullptr) {
        // Vertex colours carry the tint; a sprite's colour modulation left on a shared texture must not.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(Renderer(), mode);
    }
    SDL_RenderGeometry(Renderer(), texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(Renderer(), SDL_BLENDMODE_BLEND);
    }
}

SDL_BlendMode ToSdl(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Color ToSdlColor(Color color) {
    const auto byte = [](float channel) {
        return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

}  // namespace Match3::Platform
