// Untextured triangles rasterised and blended onto the software screen.
#include "Platform/SoftwareRender/FlatTriangles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/SoftwareRender/SurfaceBlend.h"
#include "Platform/SoftwareRender/TriangleEdges.h"

namespace Match3::Platform {
namespace {

// Corners further out could overflow the edge sums; SDL draws such triangles itself.
constexpr float Reach = 4096.0f;

EdgeCorner Fixed(const SDL_FPoint& p) { return {static_cast<int>(p.x) * 2, static_cast<int>(p.y) * 2}; }

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::uint32_t Pixel(int r, int g, int b, int a) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// Whether SDL surely draws triangle `t` as a triangle: half of an upright rectangle has a corner on
// one other corner's column and the third one's row.
bool Slanted(const SDL_Vertex* vertices, const int* t) {
    SDL_FPoint p[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = vertices[t[k]].position;
        if (!(p[k].x > -Reach && p[k].x < Reach && p[k].y > -Reach && p[k].y < Reach)) return false;
    }
    for (int c = 0; c < 3; ++c) {
        const SDL_FPoint& a = p[(c + 1) % 3];
        const SDL_FPoint& b = p[(c + 2) % 3];
        if ((p[c].x == a.x && p[c].y == b.y) || (p[c].x == b.x && p[c].y == a.y)) return false;
    }
    return true;
}

void FillTriangle(SDL_Surface& screen, const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2,
                  SDL_BlendMode blend, std::vector<std::uint32_t>& row) {
    const EdgeCorner d0 = Fixed(v0.position);
    const EdgeCorner d1 = Fixed(v1.position);
    const EdgeCorner d2 = Fixed(v2.position);
    const int signedArea = EdgeCross(d0, d1, d2.x, d2.y);
    if (signedArea == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y});
    const SDL_Rect box{minX / 2, minY / 2, (std::max({d0.x, d1.x, d2.x}) - minX) / 2,
                       (std::max({d0.y, d1.y, d2.y}) - minY) / 2};
    const SDL_Rect bounds{0, 0, screen.w, screen.h};
    SDL_Rect rect{};
    if (!SDL_IntersectRect(&box, &bounds, &rect)) return;

    TriangleEdges edges(d0, d1, d2, signedArea, rect);
    const int area = edges.area;

    const SDL_Color c0 = v0.color;
    const SDL_Color c1 = v1.color;
    const SDL_Color c2 = v2.color;
    const bool uniform = SameColour(c0, c1) && SameColour(c1, c2);
    const std::uint32_t flat = Pixel(c0.r, c0.g, c0.b, c0.a);
    // A colour channel interpolated along a row: the edge sums weigh the corners' values, divided by
    // the area and cut down; the quotient is carried from pixel to pixel with its remainder.
    struct Channel {
        std::int64_t step = 0;  // change of the weighed sum a pixel right
        std::int64_t stepQuotient = 0;
        std::int64_t stepRemainder = 0;  // 0 .. area - 1
        std::int64_t quotient = 0;
        std::int64_t remainder = 0;
    };
    const auto value = [](SDL_Color c, int k) { return k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a; };
    Channel channels[4];
    for (int k = 0; k < 4; ++k) {
        Channel& ch = channels[k];
        ch.step = static_cast<std::int64_t>(edges.step[0]) * value(c0, k) +
                  static_cast<std::int64_t>(edges.step[1]) * value(c1, k) +
                  static_cast<std::int64_t>(edges.step[2]) * value(c2, k);
        ch.stepQuotient = ch.step / area;
        ch.stepRemainder = ch.step % area;
        if (ch.stepRemainder < 0) {
            ch.stepRemainder += area;
            --ch.stepQuotient;
        }
    }
    row.resize(static_cast<std::size_t>(rect.w));
    for (int y = 0; y < rect.h; ++y) {
        // The row's pixels inside.
        std::int64_t from = 0;
        std::int64_t to = 0;
        edges.Span(rect.w, from, to);
        const int count = static_cast<int>(std::max<std::int64_t>(to - from + 1, 0));
        const int first = count > 0 ? static_cast<int>(from) : 0;
        if (count > 0 && uniform) {
            std::fill(row.begin(), row.begin() + count, flat);
        } else if (count > 0) {
            const int w0 = edges.sum[0] + first * edges.step[0];
            const int w1 = edges.sum[1] + first * edges.step[1];
            const int w2 = edges.sum[2] + first * edges.step[2];
            // Inside, every edge sum is at least zero, so the weighed sums are too and cutting down is
            // the floor the carried quotient keeps.
            for (int k = 0; k < 4; ++k) {
                const std::int64_t sum = static_cast<std::int64_t>(w0) * value(c0, k) +
                                         static_cast<std::int64_t>(w1) * value(c1, k) +
                                         static_cast<std::int64_t>(w2) * value(c2, k);
                channels[k].quotient = sum / area;
                channels[k].remainder = sum % area;
            }
            for (int i = 0; i < count; ++i) {
                if (i > 0) {
                    for (Channel& ch : channels) {
                        ch.quotient += ch.stepQuotient;
                        ch.remainder += ch.stepRemainder;
                        if (ch.remainder >= area) {
                            ch.remainder -= area;
                            ++ch.quotient;
                        }
                    }
                }
                row[static_cast<std::size_t>(i)] =
                    Pixel(static_cast<int>(channels[0].quotient), static_cast<int>(channels[1].quotient),
                          static_cast<int>(channels[2].quotient), static_cast<int>(channels[3].quotient));
            }
        }
        if (count > 0) {
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(screen.pixels) +
                                                         static_cast<std::ptrdiff_t>(rect.y + y) * screen.pitch) +
                        rect.x + first;
            BlendPixels(row.data(), out, count, blend);
        }
        edges.NextRow();
    }
}

}  // namespace

bool DrawFlatTriangles(SDL_Renderer* renderer, SDL_Surface* screen, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, SDL_BlendMode blend) {
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    if (indexCount <= 0 || indexCount % 3 != 0 || !DrawsOnto(renderer, screen)) return false;
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    }
    std::vector<std::uint32_t> row;
    SDL_SetRenderDrawBlendMode(renderer, blend);
    const int triangles = indexCount / 3;
    bool flushed = false;
    for (int t = 0; t < triangles;) {
        const int* at = indices + 3 * t;
        if (Slanted(vertices, at)) {
            if (!flushed) SDL_RenderFlush(renderer);
            flushed = true;
            FillTriangle(*screen, vertices[at[0]], vertices[at[1]], vertices[at[2]], blend, row);
            ++t;
            continue;
        }
        // A run SDL may pair into rectangles is handed over whole, as its pairing would see it.
        int end = t + 1;
        while (end < triangles && !Slanted(vertices, indices + 3 * end)) ++end;
        SDL_RenderGeometry(renderer, nullptr, vertices, vertexCount, at, 3 * (end - t));
        flushed = false;
        t = end;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

}  // namespace Match3::Platform
