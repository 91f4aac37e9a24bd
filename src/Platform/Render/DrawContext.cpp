// Texture binding and draw submission for the render pass, through the frame's caches.
#include "Platform/Render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "Platform/Render/RenderDevice.h"
#include "Platform/Render/Texture.h"
#include "Platform/SoftwareRender/DrawCommand.h"
#include "Platform/SoftwareRender/FrameLayer.h"
#include "Platform/SoftwareRender/ScaledTextureCache.h"

namespace Match3::Platform {

// Turns drawing requests into SDL draws, made at once or recorded in the frame layer. Clear starts
// the recording when there is a layer; while it runs, copies, triangles, fills and clips are
// recorded in call order, and otherwise the Execute functions draw them immediately with the given
// caches. Bind remembers the content id and picture behind each SDL texture, and DrawTriangles
// looks them up when recording, so binding has to come first. Without a device or renderer the
// draws do nothing.
DrawContext::DrawContext(std::shared_ptr<RenderDevice> device, int width, int height, std::optional<OrthoView> view,
                         RenderCaches caches)
    : _device(std::move(device)), _caches(caches), _width(width), _height(height), _view(view) {}

// A cached run still open when the context goes is ended here, so it cannot spill into what is
// drawn afterwards.
DrawContext::~DrawContext() { EndCachedRun(); }

SDL_Renderer* DrawContext::Renderer() const {
    if (RecordingLayer()) _caches.layer->Flush();
    return _device ? _device->renderer : nullptr;
}

// Having a layer is not enough: until Clear has called Begin on it, draws must go straight to the
// renderer.
bool DrawContext::RecordingLayer() const { return _caches.layer != nullptr && _caches.layer->Recording(); }

void DrawContext::EndCachedRun() {
    if (_caches.layer != nullptr) _caches.layer->EndRun();
}

SDL_Texture* DrawContext::Bind(Texture& texture) {
    SDL_Texture* gpu = texture.Bind(_device);
    if (gpu != nullptr) {
        const auto known = std::find_if(_bound.begin(), _bound.end(), [gpu](const Bound& b) { return b.gpu == gpu; });
        if (known == _bound.end()) {
            _bound.push_back(Bound{gpu, texture.ContentId(), &texture});
        } else {
            // An SDL texture already listed may come back with new content or from another
            // Texture, so its entry is overwritten. A stale id would let changed triangles pass
            // for the ones drawn last frame.
            known->content = texture.ContentId();
            known->picture = &texture;
        }
    }
    return gpu;
}

std::uint64_t DrawContext::ContentOf(SDL_Texture* texture) const {
    if (texture == nullptr) return 0;
    const auto known = std::find_if(_bound.begin(), _bound.end(), [texture](const Bound& b) { return b.gpu == texture; });
    // A texture not bound here has no known content (0), and such a draw never equals another.
    return known != _bound.end() ? known->content : 0;
}

const Texture* DrawContext::PictureOf(SDL_Texture* texture) const {
    if (texture == nullptr) return nullptr;
    const auto known = std::find_if(_bound.begin(), _bound.end(), [texture](const Bound& b) { return b.gpu == texture; });
    return known != _bound.end() ? known->picture : nullptr;
}

void DrawContext::Clear(SDL_Color colour) {
    // Read from the device and not through Renderer(), which would flush the recording made so
    // far. The draw methods below do the same.
    SDL_Renderer* renderer = _device ? _device->renderer : nullptr;
    if (renderer == nullptr) return;
    if (_caches.layer != nullptr) {
        _caches.layer->Begin(renderer, _width, _height, colour, _caches.scaled, _caches.quads, _caches.screen,
                              _caches.turned);
    } else {
        ExecuteClear(renderer, colour);
    }
}

void DrawContext::Copy(Texture& texture, const SDL_Rect& source, const SDL_FRect& target, double angle,
                       SDL_FPoint centre, SDL_RendererFlip flip, SDL_Color tint, BlendMode blend) {
    SDL_Renderer* renderer = _device ? _device->renderer : nullptr;
    // An empty source has no pixels to copy, so it is dropped before the texture is bound or
    // uploaded.
    if (renderer == nullptr || source.w <= 0 || source.h <= 0) return;
    SDL_Texture* gpu = Bind(texture);
    if (gpu == nullptr) return;
    DrawCommand copy;
    copy.texture = gpu;
    copy.picture = &texture;
    // The content id travels with the command because the SDL texture pointer alone does not show
    // that its pixels have changed.
    copy.content = texture.ContentId();
    copy.source = source;
    copy.target = target;
    copy.angle = angle;
    copy.centre = centre;
    copy.flip = flip;
    copy.tint = tint;
    copy.blend = ToSdl(blend);
    if (RecordingLayer()) {
        _caches.layer->RecordCopy(copy);
    } else {
        ExecuteCopy(renderer, copy, _caches.scaled, _caches.screen, _caches.turned);
    }
}

void DrawContext::DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend) {
    SDL_Renderer* renderer = _device ? _device->renderer : nullptr;
    if (vertices.empty() || indices.empty() || renderer == nullptr) return;
    if (RecordingLayer()) {
        // The layer appends the vertices and indices to its own arrays, so the caller may refill
        // Vertices() and Indices() as soon as this returns.
        _caches.layer->RecordTriangles(texture, ContentOf(texture), vertices.data(), static_cast<int>(vertices.size()),
                                       indices.data(), static_cast<int>(indices.size()), ToSdl(blend),
                                       PictureOf(texture));
        return;
    }
    ExecuteTriangles(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()), ToSdl(blend), _caches.quads, _caches.screen,
                     PictureOf(texture));
}

void DrawContext::FillRect(const SDL_FRect& rect, SDL_Color colour) {
    SDL_Renderer* renderer = _device ? _device->renderer : nullptr;
    if (renderer == nullptr) return;
    if (RecordingLayer()) {
        _caches.layer->RecordFill(rect, colour, SDL_BLENDMODE_BLEND);
        return;
    }
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Fill;
    fill.target = rect;
    fill.tint = colour;
    fill.blend = SDL_BLENDMODE_BLEND;
    ExecuteFill(renderer, fill, _caches.screen);
}

void DrawContext::SetClip(const SDL_Rect* clip) {
    SDL_Renderer* renderer = _device ? _device->renderer : nullptr;
    if (renderer == nullptr) return;
    // The layer is drawn on its own target, whose clip does not carry over to the screen.
    EndCachedRun();
    // Ending the cached run does not have to end the recording. While it goes on, the clip is
    // recorded too, so that it applies to the draws after it and not to earlier ones still
    // waiting.
    if (RecordingLayer()) {
        _caches.layer->RecordClip(clip);
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Clip;
    // With a null clip the command keeps its default source, which stands for no clip.
    if (clip != nullptr) command.source = *clip;
    ExecuteClip(renderer, command);
}

SDL_BlendMode ToSdl(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Color ToSdlColor(Color color) {
    const auto byte = [](float channel) {
        // Clamping comes before the cast because a Uint8 wraps: 1.2 would give 306 and end up as
        // 50, where the clamp gives 255. lround rounds to the nearest step, so 0.5 becomes 127.5
        // and then 128.
        return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

}  // namespace Match3::Platform
