// Untextured triangles rasterised and blended onto the software screen.
#include "Platform/SoftwareRender/FlatTriangles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/SoftwareRender/SurfaceBlend.h"

namespace Match3::Platform {
namespace {

// Corners further out could overflow the edge sums; SDL draws such triangles itself.
constexpr float Reach = 4096.0f;

// A corner in SDL's fixed point: whole pixels (cut toward zero), doubled, so a pixel centre is odd.
struct Corner {
    int x = 0;
    int y = 0;
};

Corner Fixed(const SDL_FPoint& p) { return {static_cast<int>(p.x) * 2, static_cast<int>(p.y) * 2}; }

int Cross(Corner a, Corner b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool TopLeft(Corner a, Corner b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Quotients rounded down and up, for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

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
    const Corner d0 = Fixed(v0.position);
    const Corner d1 = Fixed(v1.position);
    const Corner d2 = Fixed(v2.position);
    int area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y});
    const SDL_Rect box{minX / 2, minY / 2, (std::max({d0.x, d1.x, d2.x}) - minX) / 2,
                       (std::max({d0.y, d1.y, d2.y}) - minY) / 2};
    const SDL_Rect bounds{0, 0, screen.w, screen.h};
    SDL_Rect rect{};
    if (!SDL_IntersectRect(&box, &bounds, &rect)) return;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Edge sums at the first pixel centre and their steps a pixel right and a row down.
    const int px = rect.x * 2 + 1;
    const int py = rect.y * 2 + 1;
    int row0 = sign * Cross(d1, d2, px, py);
    int row1 = sign * Cross(d2, d0, px, py);
    int row2 = sign * Cross(d0, d1, px, py);
    const int step0 = sign * (d1.y - d2.y) * 2;
    const int step1 = sign * (d2.y - d0.y) * 2;
    const int step2 = sign * (d0.y - d1.y) * 2;
    const int down0 = sign * (d2.x - d1.x) * 2;
    const int down1 = sign * (d0.x - d2.x) * 2;
    const int down2 = sign * (d1.x - d0.x) * 2;
    const int bias0 = TopLeft(d1, d2, clockwise) ? 0 : -1;
    const int bias1 = TopLeft(d2, d0, clockwise) ? 0 : -1;
    const int bias2 = TopLeft(d0, d1, clockwise) ? 0 : -1;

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
        ch.step = static_cast<std::int64_t>(step0) * value(c0, k) + static_cast<std::int64_t>(step1) * value(c1, k) +
                  static_cast<std::int64_t>(step2) * value(c2, k);
        ch.stepQuotient = ch.step / area;
        ch.stepRemainder = ch.step % area;
        if (ch.stepRemainder < 0) {
            ch.stepRemainder += area;
            --ch.stepQuotient;
        }
    }
    row.resize(static_cast<std::size_t>(rect.w));
    for (int y = 0; y < rect.h; ++y) {
        // The row's pixels inside: where all three edge sums, biased, are at least zero.
        std::int64_t from = 0;
        std::int64_t to = rect.w - 1;
        const auto keep = [&from, &to](int sum, int step) {
            if (step > 0) {
                from = std::max(from, CeilDiv(-static_cast<std::int64_t>(sum), step));
            } else if (step < 0) {
                to = std::min(to, FloorDiv(sum, -static_cast<std::int64_t>(step)));
            } else if (sum < 0) {
                to = -1;
            }
        };
        keep(row0 + bias0, step0);
        keep(row1 + bias1, step1);
        keep(row2 + bias2, step2);
        const int count = static_cast<int>(std::max<std::int64_t>(to - from + 1, 0));
        const int first = count > 0 ? static_cast<int>(from) : 0;
        if (count > 0 && uniform) {
            std::fill(row.begin(), row.begin() + count, flat);
        } else if (count > 0) {
            const int w0 = row0 + first * step0;
            const int w1 = row1 + first * step1;
            const int w2 = row2 + first * step2;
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
        row0 += down0;
        row1 += down1;
        row2 += down2;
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
