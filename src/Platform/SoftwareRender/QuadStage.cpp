// Quads drawn white onto scratch patches, then blended onto the screen tinted.
#include "Platform/SoftwareRender/QuadStage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform/Render/Texture.h"
#include "Platform/SoftwareRender/SurfaceBlend.h"
#include "Platform/SoftwareRender/TriangleEdges.h"

namespace Match3::Platform {
namespace {

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Whether the indices draw quad `q` of the batch as two triangles over four vertices of one colour.
bool IsQuad(const SDL_Vertex* vertices, int vertexCount, const int* indices, int q) {
    const int* i = indices + 6 * q;
    const int b = i[0];
    if (b < 0 || b + 3 >= vertexCount) return false;
    if (i[1] != b + 1 || i[2] != b + 2 || i[3] != b || i[4] != b + 2 || i[5] != b + 3) return false;
    const SDL_Color c = vertices[b].color;
    return SameColour(c, vertices[b + 1].color) && SameColour(c, vertices[b + 2].color) &&
           SameColour(c, vertices[b + 3].color);
}

// `value` moved by `shift` whole pixels, if the move is exact and stays on the same side of zero
// (SDL truncates positions toward zero, which is a floor only for positions that are not negative).
bool Shift(float value, int shift, float& moved) {
    moved = value - static_cast<float>(shift);
    return value >= 0.0f && moved >= 0.0f &&
           static_cast<double>(moved) + static_cast<double>(shift) == static_cast<double>(value);
}

// Whether the quad's sides run along the pixel grid.
bool Upright(const SDL_Vertex* q) {
    const auto x = [q](int k) { return q[k].position.x; };
    const auto y = [q](int k) { return q[k].position.y; };
    return (x(0) == x(3) && x(1) == x(2) && y(0) == y(1) && y(2) == y(3)) ||
           (x(0) == x(1) && x(2) == x(3) && y(0) == y(3) && y(1) == y(2));
}

// A texel's place: whole texels, cut toward zero.
struct Point {
    int x = 0;
    int y = 0;
};

// Whether SDL surely draws the triangle as one: half of an upright rectangle has a corner on one other
// corner's column and the third one's row, and such a pair SDL draws as a copy.
bool Slanted(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const SDL_FPoint p[3] = {a.position, b.position, c.position};
    for (int k = 0; k < 3; ++k) {
        const SDL_FPoint& u = p[(k + 1) % 3];
        const SDL_FPoint& v = p[(k + 2) % 3];
        if ((p[k].x == u.x && p[k].y == v.y) || (p[k].x == v.x && p[k].y == u.y)) return false;
    }
    return true;
}

// One triangle of texels copied as they are (white, unblended) into `target`, as SDL's software renderer
// draws it from a texture of the same pixel format.
void CopyTexels(const std::uint32_t* texels, int textureWidth, int textureHeight, const SDL_Vertex& v0,
                const SDL_Vertex& v1, const SDL_Vertex& v2, SDL_Surface& target) {
    const auto corner = [](const SDL_Vertex& v) {
        return EdgeCorner{static_cast<int>(v.position.x) * 2, static_cast<int>(v.position.y) * 2};
    };
    const auto texel = [&](const SDL_Vertex& v) {
        return Point{static_cast<int>(v.tex_coord.x * static_cast<float>(textureWidth)),
                     static_cast<int>(v.tex_coord.y * static_cast<float>(textureHeight))};
    };
    const EdgeCorner d0 = corner(v0), d1 = corner(v1), d2 = corner(v2);
    Point s[3] = {texel(v0), texel(v1), texel(v2)};
    const int signedArea = EdgeCross(d0, d1, d2.x, d2.y);
    if (signedArea == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y});
    const SDL_Rect box{minX >> 1, minY >> 1, (std::max({d0.x, d1.x, d2.x}) - minX) >> 1,
                       (std::max({d0.y, d1.y, d2.y}) - minY) >> 1};
    // The texel coordinates reach their largest values included: those are taken one lower.
    const int maxU = std::max({s[0].x, s[1].x, s[2].x});
    const int maxV = std::max({s[0].y, s[1].y, s[2].y});
    const bool wide = maxU > std::min({s[0].x, s[1].x, s[2].x});
    const bool tall = maxV > std::min({s[0].y, s[1].y, s[2].y});
    for (Point& p : s) {
        if (wide && p.x == maxU) --p.x;
        if (tall && p.y == maxV) --p.y;
    }
    const SDL_Rect bounds{0, 0, target.w, target.h};
    SDL_Rect rect{};
    if (!SDL_IntersectRect(&box, &bounds, &rect)) return;

    TriangleEdges edges(d0, d1, d2, signedArea, rect);
    const int area = edges.area;
    const std::int64_t u0 = s[0].x - s[2].x, u1 = s[1].x - s[2].x, uBase = static_cast<std::int64_t>(s[2].x) * area;
    const std::int64_t t0 = s[0].y - s[2].y, t1 = s[1].y - s[2].y, tBase = static_cast<std::int64_t>(s[2].y) * area;
    for (int y = 0; y < rect.h; ++y) {
        // The row's pixels inside.
        std::int64_t from = 0;
        std::int64_t to = 0;
        edges.Span(rect.w, from, to);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(rect.y + y) * target.pitch) +
                    rect.x;
        for (std::int64_t x = from; x <= to; ++x) {
            const std::int64_t w0 = edges.sum[0] + x * edges.step[0];
            const std::int64_t w1 = edges.sum[1] + x * edges.step[1];
            // Inside, the weighed sums are at least zero: cutting toward zero is the floor SDL takes.
            const auto u = static_cast<int>((w0 * u0 + w1 * u1 + uBase) / area);
            const auto v = static_cast<int>((w0 * t0 + w1 * t1 + tBase) / area);
            out[x] = texels[static_cast<std::ptrdiff_t>(v) * textureWidth + u];
        }
        edges.NextRow();
    }
}

}  // namespace

QuadStage::~QuadStage() { Clear(); }

void QuadStage::Clear() {
    if (_scratch != nullptr) SDL_DestroyTexture(_scratch);
    _scratch = nullptr;
    if (_readback != nullptr) SDL_FreeSurface(_readback);
    _readback = nullptr;
}

bool QuadStage::Adopt(SDL_Renderer* renderer) {
    if (renderer != _renderer) {
        // A texture of another renderer went with it.
        _scratch = nullptr;
        _renderer = renderer;
        SDL_RendererInfo info{};
        _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    if (!_software) return false;
    if (_scratch == nullptr) {
        _scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ScratchSize,
                                     ScratchSize);
        if (_scratch == nullptr) {
            _software = false;  // not tried again every frame
            return false;
        }
    }
    return true;
}

void QuadStage::Prepare(SDL_Renderer* renderer) {
    if (!Adopt(renderer) || _readback != nullptr || !DrawsOnto(renderer, _screen)) return;
    _readback = SDL_CreateRGBSurfaceWithFormat(0, ScratchSize, ScratchSize, 32, SDL_PIXELFORMAT_ARGB8888);
}

QuadStage::Placement QuadStage::Place(const SDL_Vertex* quad, Patch& patch) {
    float minX = quad[0].position.x;
    float maxX = minX;
    float minY = quad[0].position.y;
    float maxY = minY;
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, quad[k].position.x);
        maxX = std::max(maxX, quad[k].position.x);
        minY = std::min(minY, quad[k].position.y);
        maxY = std::max(maxY, quad[k].position.y);
    }
    if (!(minX >= 0.0f && minY >= 0.0f && maxX < 65536.0f && maxY < 65536.0f)) return Placement::Direct;
    // Every pixel whose centre lies in the quad, with a column and row to spare for SDL's rounding.
    const int left = static_cast<int>(std::floor(minX));
    const int top = static_cast<int>(std::floor(minY));
    const int width = static_cast<int>(std::ceil(maxX)) + 1 - left;
    const int height = static_cast<int>(std::ceil(maxY)) + 1 - top;
    if (width > ScratchSize || height > ScratchSize) return Placement::Direct;
    if (_shelfX + width > ScratchSize) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height > ScratchSize) return Placement::Full;
    patch.scratch = SDL_Rect{_shelfX, _shelfY, width, height};
    patch.screen = SDL_Rect{left, top, width, height};
    const int dx = left - _shelfX;
    const int dy = top - _shelfY;
    SDL_Vertex moved[4];
    for (int k = 0; k < 4; ++k) {
        moved[k] = quad[k];
        moved[k].color = SDL_Color{255, 255, 255, 255};
        if (!Shift(quad[k].position.x, dx, moved[k].position.x) || !Shift(quad[k].position.y, dy, moved[k].position.y)) {
            return Placement::Direct;
        }
    }
    _shelfX += width;
    _shelfHeight = std::max(_shelfHeight, height);
    const int base = static_cast<int>(_moved.size());
    _moved.insert(_moved.end(), moved, moved + 4);
    _movedIndices.insert(_movedIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    patch.quad = quad;
    patch.tint = quad[0].color;
    return Placement::Staged;
}

void QuadStage::DrawDirect(SDL_Texture* texture, const SDL_Vertex* quad, SDL_BlendMode blend) {
    static constexpr int Indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_RenderGeometry(_renderer, texture, quad, 4, Indices, 6);
    ++_direct;
}

bool QuadStage::DrawWhite(const Texture& picture, const SDL_Rect& used) {
    for (std::size_t i = 0; i < _moved.size(); i += 4) {
        if (!Slanted(_moved[i], _moved[i + 1], _moved[i + 2]) || !Slanted(_moved[i], _moved[i + 2], _moved[i + 3])) {
            return false;
        }
    }
    for (int row = 0; row < used.h; ++row) {
        std::memset(static_cast<std::uint8_t*>(_readback->pixels) + static_cast<std::ptrdiff_t>(row) * _readback->pitch, 0,
                    static_cast<std::size_t>(used.w) * 4);
    }
    const auto* texels = reinterpret_cast<const std::uint32_t*>(picture.ArgbPixels());
    for (std::size_t i = 0; i < _moved.size(); i += 4) {
        CopyTexels(texels, picture.Width(), picture.Height(), _moved[i], _moved[i + 1], _moved[i + 2], *_readback);
        CopyTexels(texels, picture.Width(), picture.Height(), _moved[i], _moved[i + 2], _moved[i + 3], *_readback);
    }
    return true;
}

void QuadStage::FlushStaged(SDL_Texture* texture, SDL_BlendMode blend, const Texture* picture) {
    if (_patches.empty()) return;
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    if (_readback == nullptr && DrawsOnto(_renderer, _screen)) {
        _readback = SDL_CreateRGBSurfaceWithFormat(0, ScratchSize, ScratchSize, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    const bool direct = _readback != nullptr && DrawsOnto(_renderer, _screen);
    const SDL_Rect used{0, 0, _shelfY == 0 ? _shelfX : ScratchSize, std::min(ScratchSize, _shelfY + _shelfHeight)};
    if (direct && picture != nullptr && DrawWhite(*picture, used)) {
        SDL_RenderFlush(_renderer);
        for (const Patch& patch : _patches) {
            BlendCopy(*_readback, patch.scratch, *_screen, patch.screen.x, patch.screen.y, patch.tint, blend,
                      BlendPath::Triangles);
        }
        _staged += static_cast<std::int64_t>(_patches.size());
    } else if (SDL_SetRenderTarget(_renderer, _scratch) != 0) {
        for (const Patch& patch : _patches) DrawDirect(texture, patch.quad, blend);
    } else {
        // The shelves in use: cleared in one go (cheaper than patch by patch), and read back to blend from.
        SDL_Color colour{};
        SDL_GetRenderDrawColor(_renderer, &colour.r, &colour.g, &colour.b, &colour.a);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(_renderer, &used);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
        // White and unblended: SDL copies the sampled texels as they are.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(_renderer, texture, _moved.data(), static_cast<int>(_moved.size()), _movedIndices.data(),
                           static_cast<int>(_movedIndices.size()));
        const bool read = direct && SDL_RenderReadPixels(_renderer, &used, SDL_PIXELFORMAT_ARGB8888,
                                                         _readback->pixels, _readback->pitch) == 0;
        SDL_SetRenderTarget(_renderer, target);
        if (read) {
            SDL_RenderFlush(_renderer);
            for (const Patch& patch : _patches) {
                // SDL draws an upright quad as a stretched copy, a turned one as triangles.
                const BlendPath path = Upright(patch.quad) ? BlendPath::Copy : BlendPath::Triangles;
                BlendCopy(*_readback, patch.scratch, *_screen, patch.screen.x, patch.screen.y, patch.tint, blend, path);
            }
        } else {
            SDL_SetTextureBlendMode(_scratch, blend);
            for (const Patch& patch : _patches) {
                SDL_SetTextureColorMod(_scratch, patch.tint.r, patch.tint.g, patch.tint.b);
                SDL_SetTextureAlphaMod(_scratch, patch.tint.a);
                SDL_RenderCopy(_renderer, _scratch, &patch.scratch, &patch.screen);
            }
        }
        _staged += static_cast<std::int64_t>(_patches.size());
    }
    _patches.clear();
    _moved.clear();
    _movedIndices.clear();
    _shelfX = 0;
    _shelfY = 0;
    _shelfHeight = 0;
}

bool QuadStage::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount, SDL_BlendMode blend, const Texture* picture) {
    if (renderer == nullptr || texture == nullptr || indexCount <= 0 || indexCount % 6 != 0) return false;
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    if (!Adopt(renderer)) return false;
    // The scratch holds the same pixel format, so the white draw is a plain copy.
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    // The patches are copied in screen pixels: no clipping, scaling or viewport offset in between.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (scaleX != 1.0f || scaleY != 1.0f || viewport.x != 0 || viewport.y != 0 || SDL_RenderIsClipEnabled(renderer)) {
        return false;
    }
    const int quads = indexCount / 6;
    for (int q = 0; q < quads; ++q) {
        if (!IsQuad(vertices, vertexCount, indices, q)) return false;
    }
    for (int q = 0; q < quads; ++q) {
        const SDL_Vertex* quad = vertices + indices[6 * q];
        // Fully transparent: the direct draw would leave every pixel as it is.
        if (quad[0].color.a == 0) continue;
        Patch patch{};
        Placement placed = Place(quad, patch);
        if (placed == Placement::Full) {
            FlushStaged(texture, blend, picture);
            placed = Place(quad, patch);
        }
        if (placed == Placement::Staged) {
            _patches.push_back(patch);
        } else {
            FlushStaged(texture, blend, picture);
            DrawDirect(texture, quad, blend);
        }
    }
    FlushStaged(texture, blend, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return true;
}

}  // namespace Match3::Platform
