// The software renderer's bilinear turn, into a kept scratch surface, then blended onto the screen.
#include "Platform/SoftwareRender/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Platform/SoftwareRender/SurfaceBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Match3::Platform {
namespace {

// The turned box of a w x h picture, and the sine and cosine the turn steps by, as SDL works them out:
// the corner pixels' centres turned about `centre`, the box their floor and ceiling.
struct Turn {
    SDL_Rect box{};
    double sine = 0.0;
    double cosine = 0.0;
};

Turn TurnFor(int w, int h, double angle, SDL_FPoint centre) {
    const double radians = angle * (std::numbers::pi / 180.0);
    const double s = std::sin(radians);
    const double c = std::cos(radians);
    const auto turnX = [&](double x, double y) {
        x -= static_cast<double>(centre.x);
        y -= static_cast<double>(centre.y);
        return c * x - s * y + static_cast<double>(centre.x);
    };
    const auto turnY = [&](double x, double y) {
        x -= static_cast<double>(centre.x);
        y -= static_cast<double>(centre.y);
        return s * x + c * y + static_cast<double>(centre.y);
    };
    const double right = w - 0.5;
    const double bottom = h - 0.5;
    const double x0 = turnX(0.5, 0.5), x1 = turnX(right, 0.5), x2 = turnX(0.5, bottom), x3 = turnX(right, bottom);
    const double y0 = turnY(0.5, 0.5), y1 = turnY(right, 0.5), y2 = turnY(0.5, bottom), y3 = turnY(right, bottom);
    const int minX = static_cast<int>(std::floor(std::min(std::min(x0, x1), std::min(x2, x3))));
    const int maxX = static_cast<int>(std::ceil(std::max(std::max(x0, x1), std::max(x2, x3))));
    const int minY = static_cast<int>(std::floor(std::min(std::min(y0, y1), std::min(y2, y3))));
    const int maxY = static_cast<int>(std::ceil(std::max(std::max(y0, y1), std::max(y2, y3))));
    // The turn runs clockwise on the screen: the sampling steps by the reversed angle.
    return Turn{SDL_Rect{minX, minY, maxX - minX, maxY - minY}, -s, c};
}

// floor(d * e / 65536) per 16-bit lane, e in 0..65535 given as the lane value e - 65536 when it is 32768
// or more (the signed high product then comes out d too low).
#if defined(__SSE2__)
inline __m128i Step(__m128i d, int e) {
    const __m128i product = _mm_mulhi_epi16(d, _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(e))));
    return e >= 32768 ? _mm_add_epi16(product, d) : product;
}
#endif

// The pixel between four neighbours, `ex` and `ey` the 16-bit fractions across and down: each channel
// first along both rows, then between the two results, every step shifted down by 16 as SDL does.
inline std::uint32_t Between(std::uint32_t c00, std::uint32_t c01, std::uint32_t c10, std::uint32_t c11, int ex,
                             int ey) {
    if (c00 == c01 && c00 == c10 && c00 == c11) return c00;  // every step adds nothing
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c10), static_cast<int>(c00)), zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c11), static_cast<int>(c01)), zero);
    // Lanes 0-3: the top row's channels, 4-7: the bottom row's.
    const __m128i across = _mm_add_epi16(left, Step(_mm_sub_epi16(right, left), ex));
    const __m128i bottom = _mm_srli_si128(across, 8);
    const __m128i down = _mm_add_epi16(across, Step(_mm_sub_epi16(bottom, across), ey));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(down, down)));
#else
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((c00 >> shift) & 0xff);
        const int b = static_cast<int>((c01 >> shift) & 0xff);
        const int c = static_cast<int>((c10 >> shift) & 0xff);
        const int d = static_cast<int>((c11 >> shift) & 0xff);
        const int top = ((((b - a) * ex) >> 16) + a) & 0xff;
        const int low = ((((d - c) * ex) >> 16) + c) & 0xff;
        result |= static_cast<std::uint32_t>(((((low - top) * ey) >> 16) + top) & 0xff) << shift;
    }
    return result;
#endif
}

}  // namespace

TurnedCopy::~TurnedCopy() { Clear(); }

void TurnedCopy::Clear() {
    if (_scratch != nullptr) SDL_FreeSurface(_scratch);
    _scratch = nullptr;
}

bool TurnedCopy::Turns(double angle) {
    // SDL draws a turn by a whole number of quarter turns by moving pixels, without the rotation.
    const int quarters = static_cast<int>(angle / 90);
    return static_cast<double>(quarters) != angle / 90;
}

bool TurnedCopy::Reserve(int width, int height) {
    if (_scratch != nullptr && _scratch->w >= width && _scratch->h >= height) return true;
    const int w = std::max(width, _scratch != nullptr ? _scratch->w : 0);
    const int h = std::max(height, _scratch != nullptr ? _scratch->h : 0);
    Clear();
    _scratch = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    return _scratch != nullptr;
}

bool TurnedCopy::Draw(const PixelBlock& source, int x, int y, double angle, SDL_FPoint centre, SDL_RendererFlip flip,
                      SDL_Color tint, SDL_BlendMode blend, SDL_Surface& screen) {
    if (!Turns(angle) || source.pixels == nullptr || source.width < 1 || source.height < 1) return false;
    const Turn turn = TurnFor(source.width, source.height, angle, centre);
    const SDL_Rect& box = turn.box;
    if (box.w <= 0 || box.h <= 0) return true;
    if (!Reserve(box.w, box.h)) return false;

    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    const int isin = static_cast<int>(turn.sine * 65536.0);
    const int icos = static_cast<int>(turn.cosine * 65536.0);
    const int cx = static_cast<int>(static_cast<double>(centre.x) * 65536.0);
    const int cy = static_cast<int>(static_cast<double>(centre.y) * 65536.0);
    constexpr int half = 1 << 15;
    const int lastX = source.width - 1;
    const int lastY = source.height - 1;
    const std::ptrdiff_t pitch = source.pitch;
    for (int row = 0; row < box.h; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(_scratch->pixels) +
                                                     static_cast<std::ptrdiff_t>(row) * _scratch->pitch);
        // The sample point of the row's first pixel, in 16.16 source pixels, rounded as SDL rounds it.
        const double sx = box.x + 0.5 - static_cast<double>(centre.x);
        const double sy = box.y + row + 0.5 - static_cast<double>(centre.y);
        int u = static_cast<int>((icos * sx - isin * sy) + cx - half);
        int v = static_cast<int>((isin * sx + icos * sy) + cy - half);
        for (int col = 0; col < box.w; ++col, u += icos, v += isin) {
            int px = u >> 16;
            int py = v >> 16;
            if (flipX) px = lastX - px;
            if (flipY) py = lastY - py;
            // Samples whose square of four reaches past the picture's last row or column stay empty.
            if (px <= -1 || py <= -1 || px >= lastX || py >= lastY) {
                out[col] = 0;
                continue;
            }
            const std::uint32_t* at = source.pixels + static_cast<std::ptrdiff_t>(py) * pitch + px;
            std::uint32_t c00 = at[0];
            std::uint32_t c01 = at[1];
            std::uint32_t c10 = at[pitch];
            std::uint32_t c11 = at[pitch + 1];
            if (flipX) {
                std::swap(c00, c01);
                std::swap(c10, c11);
            }
            if (flipY) {
                std::swap(c00, c10);
                std::swap(c01, c11);
            }
            out[col] = Between(c00, c01, c10, c11, u & 0xffff, v & 0xffff);
        }
    }
    BlendCopy(*_scratch, SDL_Rect{0, 0, box.w, box.h}, screen, x + box.x, y + box.y, tint, blend, BlendPath::Copy);
    return true;
}

}  // namespace Match3::Platform
