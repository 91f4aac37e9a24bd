// Execution and comparison of kept draw commands.
#include "Platform/SoftwareRender/DrawCommand.h"

#include <algorithm>

#include "Platform/Render/Texture.h"
#include "Platform/SoftwareRender/FlatTriangles.h"
#include "Platform/SoftwareRender/QuadStage.h"
#include "Platform/SoftwareRender/ScaledTextureCache.h"
#include "Platform/SoftwareRender/SurfaceBlend.h"
#include "Platform/SoftwareRender/TurnedCopy.h"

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

bool Inside(const SDL_Rect& source, const Texture& picture) {
    return source.x >= 0 && source.y >= 0 && source.x + source.w <= picture.Width() &&
           source.y + source.h <= picture.Height();
}

// `source` of the picture's own pixels, read in place.
PixelBlock PixelsOf(const Texture& picture, const SDL_Rect& source) {
    return PixelBlock{reinterpret_cast<const std::uint32_t*>(picture.ArgbPixels()) +
                          static_cast<std::ptrdiff_t>(source.y) * picture.Width() + source.x,
                      picture.Width(), source.w, source.h};
}

// A turned or mirrored copy blended onto the screen by `turned`, from the pre-stretched copy when there
// is one, from the picture itself when it is drawn at its own size, else from a stretch made for it as
// SDL makes one. False when it is left to SDL.
bool DrawTurned(SDL_Renderer* renderer, const DrawCommand& copy, int w, int h, const SDL_Surface* stretched,
                TurnedCopy& turned, SDL_Surface& screen) {
    const Texture& picture = *copy.picture;
    if (picture.Filter() != FilterMode::Bilinear || !TurnedCopy::Turns(copy.angle)) return false;
    const SDL_Rect& source = copy.source;
    PixelBlock block{nullptr, 0, w, h};
    SDL_Surface* made = nullptr;
    if (stretched != nullptr) {
        block.pixels = static_cast<const std::uint32_t*>(stretched->pixels);
        block.pitch = stretched->pitch / 4;
    } else if (!Inside(source, picture)) {
        return false;  // SDL cuts the source to the texture first
    } else if (w == source.w && h == source.h) {
        block = PixelsOf(picture, source);
    } else {
        made = picture.Stretch(source, w, h);
        if (made == nullptr) return false;
        block.pixels = static_cast<const std::uint32_t*>(made->pixels);
        block.pitch = made->pitch / 4;
    }
    // Whatever SDL still holds lands first.
    SDL_RenderFlush(renderer);
    const bool drawn = turned.Draw(block, static_cast<int>(copy.target.x), static_cast<int>(copy.target.y), copy.angle,
                                   copy.centre, copy.flip, copy.tint, copy.blend, screen);
    if (made != nullptr) SDL_FreeSurface(made);
    return drawn;
}

}  // namespace

void ExecuteCopy(SDL_Renderer* renderer, const DrawCommand& copy, ScaledTextureCache* scaled, SDL_Surface* screen,
                 TurnedCopy* turned) {
    SDL_Texture* texture = copy.texture;
    SDL_Rect source = copy.source;
    // SDL copies to whole pixels, cutting the fractions off; a copy stretched to exactly that size is
    // then drawn one to one.
    const int w = static_cast<int>(copy.target.w);
    const int h = static_cast<int>(copy.target.h);
    const bool upright = copy.angle == 0.0 && copy.flip == SDL_FLIP_NONE;
    const bool blended = copy.blend == SDL_BLENDMODE_BLEND || copy.blend == SDL_BLENDMODE_ADD;
    const bool bilinear = copy.picture != nullptr && copy.picture->Filter() == FilterMode::Bilinear;
    // Blended onto the software renderer's surface here, from pixels in memory, rather than by SDL.
    const bool onto = blended && copy.picture != nullptr && w > 0 && h > 0 && DrawsOnto(renderer, screen);
    const bool direct = onto && (upright || (turned != nullptr && bilinear && TurnedCopy::Turns(copy.angle)));
    const std::vector<SDL_Rect>* visible = nullptr;
    const SDL_Surface* pixels = nullptr;
    if (scaled != nullptr && copy.picture != nullptr && (w != source.w || h != source.h) && Unclipped(renderer, copy.target)) {
        // A copy blended from its pixels needs no texture of its own.
        if (SDL_Texture* stretched = scaled->Find(renderer, *copy.picture, source, w, h, &visible, &pixels, !direct)) {
            texture = stretched;
            source = SDL_Rect{0, 0, w, h};
        } else if (!direct) {
            pixels = nullptr;
        }
    }
    if (direct && upright) {
        const int x = static_cast<int>(copy.target.x);
        const int y = static_cast<int>(copy.target.y);
        if (pixels != nullptr && visible != nullptr) {
            // Whatever SDL still holds lands first.
            SDL_RenderFlush(renderer);
            for (const SDL_Rect& part : *visible) {
                BlendCopy(*pixels, part, *screen, x + part.x, y + part.y, copy.tint, copy.blend, BlendPath::Copy);
            }
            return;
        }
        if (Inside(copy.source, *copy.picture)) {
            if (w == copy.source.w && h == copy.source.h) {
                // At its own size SDL blits the texture's pixels as they are.
                SDL_RenderFlush(renderer);
                BlendCopy(PixelsOf(*copy.picture, copy.source), SDL_Rect{0, 0, w, h}, *screen, x, y, copy.tint,
                          copy.blend, BlendPath::Copy);
                return;
            }
            // A size not kept (yet): stretched for this copy alone, as SDL stretches it.
            if (bilinear) {
                if (SDL_Surface* made = copy.picture->Stretch(copy.source, w, h)) {
                    SDL_RenderFlush(renderer);
                    BlendCopy(*made, SDL_Rect{0, 0, w, h}, *screen, x, y, copy.tint, copy.blend, BlendPath::Copy);
                    SDL_FreeSurface(made);
                    return;
                }
            }
        }
    }
    if (direct && !upright && DrawTurned(renderer, copy, w, h, pixels, *turned, *screen)) return;
    SDL_SetTextureColorMod(texture, copy.tint.r, copy.tint.g, copy.tint.b);
    SDL_SetTextureAlphaMod(texture, copy.tint.a);
    SDL_SetTextureBlendMode(texture, copy.blend);
    // A blended one-to-one copy leaves the screen as it is where the copy is fully transparent (a
    // ring's middle, a glow's corners): only the parts with something in them are copied. SDL places
    // a copy at its target's whole pixels, cut toward zero, and so are the parts.
    if (visible != nullptr && texture != copy.texture && blended && upright) {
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
                      const int* indices, int indexCount, SDL_BlendMode blend, QuadStage* stage, SDL_Surface* screen,
                      const Texture* picture) {
    if (stage != nullptr && stage->Draw(renderer, texture, vertices, vertexCount, indices, indexCount, blend, picture)) {
        return;
    }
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
