// Sprite drawing: each piece (one for Simple, up to nine for Sliced) is a texture rectangle copied to a
// screen rectangle and rotated about the object's origin, so the pieces turn together.
#include "Platform/Render/SpriteRenderer.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "Platform/Render/DrawContext.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {
namespace {

// Piece boundaries along one axis: world offsets from the pivot (before scale) and texture pixels.
struct Axis {
    std::array<float, 4> local;  // monotonically increasing edges of up to three cells
    std::array<float, 4> pixel;
    int cells;
};

// `extent` world units with `pivot` in 0..1; borders (pixels) kept unscaled unless they do not fit.
Axis MakeAxis(float extent, float pivot, float start, float length, float borderLow, float borderHigh, float ppu,
              bool sliced) {
    Axis axis{};
    const float origin = -pivot * extent;
    if (!sliced || (borderLow <= 0.0f && borderHigh <= 0.0f)) {
        axis.cells = 1;
        axis.local = {origin, origin + extent, 0, 0};
        axis.pixel = {start, start + length, 0, 0};
        return axis;
    }
    float low = borderLow / ppu;
    float high = borderHigh / ppu;
    // A size smaller than both borders shrinks the borders alike, as far as it takes.
    if (low + high > extent) {
        const float shrink = (low + high) > 0.0f ? extent / (low + high) : 0.0f;
        low *= shrink;
        high *= shrink;
    }
    axis.cells = 3;
    axis.local = {origin, origin + low, origin + extent - high, origin + extent};
    axis.pixel = {start, start + borderLow, start + length - borderHigh, start + length};
    return axis;
}

}  // namespace

Vec2 SpriteRenderer::Size() const {
    if (_size) return *_size;
    return _sprite ? _sprite->Size() : Vec2{};
}

void SpriteRenderer::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0f || size.y < 0.0f) {
        throw std::invalid_argument("A sprite renderer's size must be zero or positive.");
    }
    _size = size;
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!_sprite || _color.a <= 0.0f) return;
    Texture& texture = *_sprite->GetTexture();
    if (context.Bind(texture) == nullptr) return;

    const Transform& transform = GetTransform();
    const Vec3 scale = transform.LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    const Vec2 origin = context.ToPixels(transform.Position());
    const float ppu = context.PixelsPerUnit();
    const float unitsX = std::fabs(scale.x) * ppu;
    const float unitsY = std::fabs(scale.y) * ppu;
    // Mirroring by flag or by a negative scale flips each piece and mirrors where it lies.
    const bool mirrorX = _flipX != (scale.x < 0.0f);
    const bool mirrorY = _flipY != (scale.y < 0.0f);
    // SDL turns clockwise on a y-down screen; the transform's rotation is counter-clockwise.
    const double angle = -static_cast<double>(transform.Rotation());

    const bool sliced = _drawMode == SpriteDrawMode::Sliced;
    const Vec2 extent = sliced ? Size() : _sprite->Size();
    if (extent.x <= 0.0f || extent.y <= 0.0f) return;
    const PixelRect rect = _sprite->Rect();
    const SpriteBorder border = _sprite->Border();
    const float spritePpu = _sprite->PixelsPerUnit();
    const Axis ax = MakeAxis(extent.x, _sprite->Pivot().x, rect.x, rect.width, border.left, border.right, spritePpu, sliced);
    const Axis ay = MakeAxis(extent.y, _sprite->Pivot().y, rect.y, rect.height, border.bottom, border.top, spritePpu, sliced);

    // The cut in screen pixels (y down): rows of a piece above it are left out.
    const float clipPixel = _clipAbove ? context.ToPixels({0.0f, *_clipAbove, 0.0f}).y : 0.0f;
    if (_clipAbove && std::isnan(clipPixel)) return;

    // A nine-slice drawn upright has its pieces' edges on whole pixels.
    const bool snapEdges = sliced && (ax.cells > 1 || ay.cells > 1) && angle == 0.0;
    const SDL_Color tint = ToSdlColor(_color);
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    const float textureHeight = static_cast<float>(texture.Height());

    for (int j = 0; j < ay.cells; ++j) {
        const float pixelBottom = ay.pixel[static_cast<std::size_t>(j)];
        const float pixelTop = ay.pixel[static_cast<std::size_t>(j) + 1];
        float localBottom = ay.local[static_cast<std::size_t>(j)];
        float localTop = ay.local[static_cast<std::size_t>(j) + 1];
        if (pixelTop - pixelBottom <= 0.0f || localTop - localBottom <= 0.0f) continue;
        if (mirrorY) {
            std::swap(localBottom, localTop);
            localBottom = -localBottom;
            localTop = -localTop;
        }
        for (int i = 0; i < ax.cells; ++i) {
            const float pixelLeft = ax.pixel[static_cast<std::size_t>(i)];
            const float pixelRight = ax.pixel[static_cast<std::size_t>(i) + 1];
            float localLeft = ax.local[static_cast<std::size_t>(i)];
            float localRight = ax.local[static_cast<std::size_t>(i) + 1];
            if (pixelRight - pixelLeft <= 0.0f || localRight - localLeft <= 0.0f) continue;
            if (mirrorX) {
                std::swap(localLeft, localRight);
                localLeft = -localLeft;
                localRight = -localRight;
            }
            // Texture rows are stored top first.
            SDL_Rect source{static_cast<int>(std::lround(pixelLeft)),
                            static_cast<int>(std::lround(textureHeight - pixelTop)),
                            static_cast<int>(std::lround(pixelRight) - std::lround(pixelLeft)),
                            static_cast<int>(std::lround(pixelTop) - std::lround(pixelBottom))};
            if (source.w <= 0 || source.h <= 0) continue;
            SDL_FRect target{origin.x + localLeft * unitsX, origin.y - localTop * unitsY,
                             (localRight - localLeft) * unitsX, (localTop - localBottom) * unitsY};
            if (snapEdges) {
                // Neighbouring pieces share their edges to the pixel: the renderer rounds a rectangle's
                // corner and size apart, which can leave a one-pixel seam between two pieces.
                const float left = std::round(target.x);
                const float top = std::round(target.y);
                target = {left, top, std::round(target.x + target.w) - left, std::round(target.y + target.h) - top};
                if (target.w <= 0.0f || target.h <= 0.0f) continue;
            }
            if (_clipAbove && target.y < clipPixel) {
                if (target.y + target.h <= clipPixel) continue;
                // Drop the cut share of the piece's texture rows: its top rows, or its bottom ones when
                // the sprite is mirrored upside down.
                const float cut = clipPixel - target.y;
                const int rows = static_cast<int>(std::lround(cut / target.h * static_cast<float>(source.h)));
                if (rows >= source.h) continue;
                if (!mirrorY) source.y += rows;
                source.h -= rows;
                target.y = clipPixel;
                target.h -= cut;
            }
            const SDL_FPoint centre{origin.x - target.x, origin.y - target.y};
            context.Copy(texture, source, target, angle, centre, static_cast<SDL_RendererFlip>(flip), tint);
        }
    }
}

}  // namespace Match3::Platform
