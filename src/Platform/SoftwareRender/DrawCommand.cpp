// Execution and comparison of kept draw commands.
#include "Platform/SoftwareRender/DrawCommand.h"

#include <algorithm>

#include "Platform/SoftwareRender/FlatTriangles.h"
#include "Platform/SoftwareRender/QuadStage.h"
#include "Platform/SoftwareRender/ScaledTextureCache.h"
#include "Platform/SoftwareRender/SurfaceBlend.h"

namespace Match3::Platform {

namespace {

// Whether the clip leaves a copy to `target` whole. SDL stretches a clipped copy from a source cut to
// match, which rounds otherwise than the whole stretch cut afterwards.
bool Unclipped(SDL_Renderer* renderer, const SDL_FRect& target) {
    if (!SDL_RenderIsClipEnabled(renderer)) return true;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    const int x = static_cast<int>(target.x);
    const int y = static_cast<int>(target.y);
    return x >= clip.x && y >= clip.y && x + static_cast<int>(target.w) <= clip.x + clip.w &&
           y + static_cast<int>(target.h) <= clip.y + clip.h;
}

}  // namespace

void ExecuteCopy(SDL_Renderer* renderer, const DrawCommand& copy, ScaledTextureCache* scaled, SDL_Surface* screen) {
    SDL_Texture* texture = copy.texture;
    SDL_Rect source = copy.source;
    // SDL copies to whole pixels, cutting the fractions off; a copy stretched to exactly that size is
    // then drawn one to one.
    const int w = static_cast<int>(copy.target.w);
    const int h = static_cast<int>(copy.target.h);
    const std::vector<SDL_Rect>* visible = nullptr;
    const SDL_Surface* pixels = nullptr;
    if (scaled != nullptr && copy.picture != nullptr && (w != source.w || h != source.h) && Unclipped(renderer, copy.target)) {
        if (SDL_Texture* stretched = scaled->Find(renderer, *copy.picture, source, w, h, &visible, &pixels)) {
            texture = stretched;
            source = SDL_Rect{0, 0, w, h};
        } else {
            pixels = nullptr;
        }
    }
    const bool upright = copy.angle == 0.0 && copy.flip == SDL_FLIP_NONE;
    const bool blended = copy.blend == SDL_BLENDMODE_BLEND || copy.blend == SDL_BLENDMODE_ADD;
    if (pixels != nullptr && visible != nullptr && upright && blended && DrawsOnto(renderer, screen)) {
        // Whatever SDL still holds lands first.
        SDL_RenderFlush(renderer);
        const int x = static_cast<int>(copy.target.x);
        const int y = static_cast<int>(copy.target.y);
        for (const SDL_Rect& part : *visible) {
            BlendCopy(*pixels, part, *screen, x + part.x, y + part.y, copy.tint, copy.blend, BlendPath::Copy);
        }
        return;
    }
    SDL_SetTextureColorMod(texture, copy.tint.r, copy.tint.g, copy.tint.b);
    SDL_SetTextureAlphaMod(texture, copy.tint.a);
    SDL_SetTextureBlendMode(texture, copy.blend);
    // A blended one-to-one copy leaves the screen as it is where the copy is fully transparent (a
    // ring's middle, a glow's corners): only the parts with something in them are copied. SDL places
    // a copy at its target's whole pixels, cut toward zero, and so are the parts.
    if (visible != nullptr && blended && upright) {
        const float x = static_cast<float>(static_cast<int>(copy.target.x));
        const float y = static_cast<float>(static_cast<int>(copy.target.y));
        for (const SDL_Rect& part : *visible) {
            const SDL_FRect to{x + static_cast<float>(part.x), y + static_cast<float>(part.y),
                               static_cast<float>(part.w), static_cast<float>(part.h)};
            SDL_RenderCopyF(renderer, texture, &part, &to);
        }
        return;
    }
    SDL_RenderCopyExF(renderer, texture, &source, &copy.target, copy.angle, &copy.centre, copy.flip);
}

void ExecuteTriangles(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount, SDL_BlendMode blend, QuadStage* stage, SDL_Surface* screen) {
    if (stage != nullptr && stage->Draw(renderer, texture, vertices, vertexCount, indices, indexCount, blend)) return;
    if (texture == nullptr && screen != nullptr &&
        DrawFlatTriangles(renderer, screen, vertices, vertexCount, indices, indexCount, blend)) {
        return;
    }
    if (texture != nullptr) {
        // Vertex colours carry the tint; a sprite's colour modulation left on a shared texture must not.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, blend);
    }
    SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
}

void ExecuteClear(SDL_Renderer* renderer, SDL_Color colour) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void ExecuteFill(SDL_Renderer* renderer, const DrawCommand& fill, SDL_Surface* screen) {
    if (fill.blend == SDL_BLENDMODE_BLEND && fill.tint.a < 255 && DrawsOnto(renderer, screen)) {
        // SDL places a rectangle at its whole pixels, cut toward zero, and never less than one pixel wide.
        const SDL_Rect rect{static_cast<int>(fill.target.x), static_cast<int>(fill.target.y),
                            std::max(static_cast<int>(fill.target.w), 1), std::max(static_cast<int>(fill.target.h), 1)};
        SDL_RenderFlush(renderer);
        if (fill.tint.a > 0) BlendFill(*screen, rect, fill.tint);
        return;
    }
    // An opaque colour blended by alpha lands exactly as itself, and a plain fill skips SDL's
    // per-pixel blend.
    const bool opaque = fill.blend == SDL_BLENDMODE_BLEND && fill.tint.a == 255;
    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : fill.blend);
    SDL_SetRenderDrawColor(renderer, fill.tint.r, fill.tint.g, fill.tint.b, fill.tint.a);
    SDL_RenderFillRectF(renderer, &fill.target);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void ExecuteClip(SDL_Renderer* renderer, const DrawCommand& clip) {
    const bool none = clip.source.w <= 0 || clip.source.h <= 0;
    SDL_RenderSetClipRect(renderer, none ? nullptr : &clip.source);
}

namespace {

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The rectangle the software renderer fills or copies to: SDL casts each side to int, and widens a
// fill to at least one pixel (its copy also skips a rectangle off the screen, and then the cut one
// lies off the screen as well). A rotated or mirrored copy keeps its fractions.
bool PlacedAtWholePixels(const DrawCommand& draw) {
    return draw.kind == DrawCommand::Kind::Fill ||
           (draw.kind == DrawCommand::Kind::Copy && draw.angle == 0.0 && draw.flip == SDL_FLIP_NONE);
}

SDL_Rect WholePixels(const DrawCommand& draw) {
    SDL_Rect rect{static_cast<int>(draw.target.x), static_cast<int>(draw.target.y), static_cast<int>(draw.target.w),
                  static_cast<int>(draw.target.h)};
    if (draw.kind == DrawCommand::Kind::Fill) {
        rect.w = std::max(rect.w, 1);
        rect.h = std::max(rect.h, 1);
    }
    return rect;
}

bool SamePlace(const DrawCommand& a, const DrawCommand& b, bool wholePixels) {
    if (wholePixels && PlacedAtWholePixels(a) && PlacedAtWholePixels(b)) {
        // Turned by nothing, the centre it turns about does not matter.
        const SDL_Rect x = WholePixels(a);
        const SDL_Rect y = WholePixels(b);
        return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
    }
    return a.target.x == b.target.x && a.target.y == b.target.y && a.target.w == b.target.w &&
           a.target.h == b.target.h && a.centre.x == b.centre.x && a.centre.y == b.centre.y;
}

}  // namespace

bool SameDraw(const DrawCommand& a, const DrawCommand& b, bool wholePixels) {
    // A texture of unknown content may have changed.
    if ((a.texture != nullptr && a.content == 0) || (b.texture != nullptr && b.content == 0)) return false;
    return a.kind == b.kind && a.content == b.content && a.source.x == b.source.x && a.source.y == b.source.y &&
           a.source.w == b.source.w && a.source.h == b.source.h && SamePlace(a, b, wholePixels) &&
           a.angle == b.angle && a.flip == b.flip && SameColour(a.tint, b.tint) && a.blend == b.blend &&
           a.vertexCount == b.vertexCount && a.indexCount == b.indexCount;
}

}  // namespace Match3::Platform
