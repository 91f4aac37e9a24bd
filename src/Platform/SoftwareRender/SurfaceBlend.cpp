// Modulated alpha and additive copies between ARGB8888 surfaces.
#include "Platform/SoftwareRender/SurfaceBlend.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Match3::Platform {
namespace {

// x / 255 for x up to 255 * 255, without a division (exact over that range).
inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Row `y` of an ARGB8888 surface, from column `x`.
inline std::uint32_t* Row(const SDL_Surface& surface, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface.pitch) + x;
}

#if defined(__SSE2__)
// x / 255 in each 16-bit lane, exact for x up to 255 * 255.
inline __m128i Div255Lanes(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Two pixels in 16-bit lanes (b, g, r, a each), blended as BlendRow does one.
template <bool Additive>
inline __m128i BlendLanes(__m128i s, __m128i d, __m128i mod, __m128i colourLanes, __m128i alpha255) {
    const __m128i sm = Div255Lanes(_mm_mullo_epi16(s, mod));
    __m128i a = _mm_shufflelo_epi16(sm, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i p = Div255Lanes(_mm_mullo_epi16(sm, _mm_or_si128(_mm_and_si128(a, colourLanes), alpha255)));
    if constexpr (Additive) {
        const __m128i sum = _mm_min_epi16(_mm_add_epi16(p, d), _mm_set1_epi16(255));
        return _mm_or_si128(_mm_and_si128(sum, colourLanes), _mm_andnot_si128(colourLanes, d));
    } else {
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
        return _mm_add_epi16(p, Div255Lanes(_mm_mullo_epi16(keep, d)));
    }
}
// Blends the leading pixels four at a time; returns how many it did.
template <bool Additive>
int BlendFour(const std::uint32_t* from, std::uint32_t* to, int count, std::uint32_t mr, std::uint32_t mg,
              std::uint32_t mb, std::uint32_t ma) {
    const __m128i zero = _mm_setzero_si128();
    const auto b = static_cast<short>(mb);
    const auto g = static_cast<short>(mg);
    const auto r = static_cast<short>(mr);
    const auto a = static_cast<short>(ma);
    const __m128i mod = _mm_set_epi16(a, r, g, b, a, r, g, b);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Four transparent pixels leave the target as it is, whatever the tint: the blend adds nothing.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i lo =
            BlendLanes<Additive>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod, colourLanes, alpha255);
        const __m128i hi =
            BlendLanes<Additive>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod, colourLanes, alpha255);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}
// Untinted alpha blending as PlainRow does it, four pixels at a time; returns how many it did.
int PlainFour(const std::uint32_t* from, std::uint32_t* to, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    const auto two = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i weight = _mm_or_si128(_mm_and_si128(a, colourLanes), alpha255);
        const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, weight), 8),
                                            _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
        // Transparent source pixels leave the target as it is, opaque ones replace it.
        const __m128i none = _mm_cmpeq_epi16(a, zero);
        const __m128i opaque = _mm_cmpeq_epi16(a, full);
        const __m128i kept = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, mixed));
        return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, kept));
    };
    const __m128i opaqueAlpha = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Four opaque pixels are stored as they are and four transparent ones leave the target, as the
        // blend below would do with each: large pictures are mostly one or the other.
        const __m128i alphas = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, opaqueAlpha)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}
#endif  // __SSE2__

// Written without branches so the compiler can run it over several pixels at once. A fully transparent
// source pixel comes out as the target pixel unchanged, as SDL leaves it; the premultiplication SDL
// skips for opaque pixels changes nothing for them.
template <bool Additive>
void BlendRow(const std::uint32_t* from, std::uint32_t* to, int count, std::uint32_t mr, std::uint32_t mg,
              std::uint32_t mb, std::uint32_t ma) {
    int i = 0;
#if defined(__SSE2__)
    i = BlendFour<Additive>(from, to, count, mr, mg, mb, ma);
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = from[i];
        const std::uint32_t d = to[i];
        const std::uint32_t sa = Div255((s >> 24) * ma);
        const std::uint32_t sr = Div255(Div255(((s >> 16) & 0xff) * mr) * sa);
        const std::uint32_t sg = Div255(Div255(((s >> 8) & 0xff) * mg) * sa);
        const std::uint32_t sb = Div255(Div255((s & 0xff) * mb) * sa);
        const std::uint32_t da = d >> 24;
        const std::uint32_t dr = (d >> 16) & 0xff;
        const std::uint32_t dg = (d >> 8) & 0xff;
        const std::uint32_t db = d & 0xff;
        if constexpr (Additive) {
            to[i] = (da << 24) | (std::min<std::uint32_t>(sr + dr, 255) << 16) |
                    (std::min<std::uint32_t>(sg + dg, 255) << 8) | std::min<std::uint32_t>(sb + db, 255);
        } else {
            const std::uint32_t keep = 255 - sa;
            to[i] = ((sa + Div255(keep * da)) << 24) | ((sr + Div255(keep * dr)) << 16) |
                    ((sg + Div255(keep * dg)) << 8) | (sb + Div255(keep * db));
        }
    }
}

// SDL's copy blitter for untinted alpha blending on this machine: each channel weighted by the source
// alpha and the target by its complement, both shifted down by 8 (not divided by 255), the alpha
// channel's source weight 255; transparent source pixels skipped, opaque ones stored as they are.
void PlainRow(const std::uint32_t* from, std::uint32_t* to, int count) {
    int i = 0;
#if defined(__SSE2__)
    i = PlainFour(from, to, count);
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = from[i];
        const std::uint32_t alpha = s >> 24;
        if (alpha == 0) continue;
        if (alpha == 255) {
            to[i] = s;
            continue;
        }
        const std::uint32_t d = to[i];
        const std::uint32_t keep = 255 - alpha;
        const auto mix = [&](int shift, std::uint32_t weight) {
            const std::uint32_t v = ((((s >> shift) & 0xff) * weight) >> 8) + ((((d >> shift) & 0xff) * keep) >> 8);
            return std::min<std::uint32_t>(v, 255) << shift;
        };
        to[i] = mix(24, 255) | mix(16, alpha) | mix(8, alpha) | mix(0, alpha);
    }
}

}  // namespace

bool DrawsOnto(SDL_Renderer* renderer, const SDL_Surface* screen) {
    if (renderer == nullptr || screen == nullptr || screen->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (SDL_GetRenderTarget(renderer) != nullptr || SDL_RenderIsClipEnabled(renderer)) return false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    return scaleX == 1.0f && scaleY == 1.0f && viewport.x == 0 && viewport.y == 0 && viewport.w == screen->w &&
           viewport.h == screen->h;
}

void BlendCopy(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, int x, int y, SDL_Color tint,
               SDL_BlendMode blend, BlendPath path) {
    const PixelBlock block{static_cast<const std::uint32_t*>(source.pixels), source.pitch / 4, source.w, source.h};
    BlendCopy(block, from, target, x, y, tint, blend, path);
}

void BlendCopy(const PixelBlock& source, const SDL_Rect& from, SDL_Surface& target, int x, int y, SDL_Color tint,
               SDL_BlendMode blend, BlendPath path) {
    // The copy cut to the source and to the target's clip, the same cut on both sides.
    SDL_Rect src = from;
    const SDL_Rect bounds{0, 0, source.width, source.height};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&src, &bounds, &inside)) return;
    x += inside.x - src.x;
    y += inside.y - src.y;
    src = inside;
    const SDL_Rect placed{x, y, src.w, src.h};
    const SDL_Rect screen{0, 0, target.w, target.h};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&placed, &screen, &shown)) return;
    src.x += shown.x - x;
    src.y += shown.y - y;
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const bool plain = path == BlendPath::Copy && blend == SDL_BLENDMODE_BLEND && untinted;
    for (int row = 0; row < shown.h; ++row) {
        const std::uint32_t* in = source.pixels + static_cast<std::ptrdiff_t>(src.y + row) * source.pitch + src.x;
        std::uint32_t* out = Row(target, shown.x, shown.y + row);
        if (plain) {
            PlainRow(in, out, shown.w);
        } else if (blend == SDL_BLENDMODE_ADD) {
            BlendRow<true>(in, out, shown.w, tint.r, tint.g, tint.b, tint.a);
        } else {
            BlendRow<false>(in, out, shown.w, tint.r, tint.g, tint.b, tint.a);
        }
    }
}

void BlendPixels(const std::uint32_t* from, std::uint32_t* to, int count, SDL_BlendMode blend) {
    if (blend == SDL_BLENDMODE_ADD) {
        BlendRow<true>(from, to, count, 255, 255, 255, 255);
    } else {
        PlainRow(from, to, count);
    }
}

void BlendFill(SDL_Surface& target, const SDL_Rect& rect, SDL_Color colour) {
    const SDL_Rect screen{0, 0, target.w, target.h};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&rect, &screen, &shown)) return;
    // SDL premultiplies the colour once, then keeps the complement of its alpha of every pixel.
    const std::uint32_t a = colour.a;
    const std::uint32_t keep = 255 - a;
    const std::uint32_t r = (colour.r * a) / 255;
    const std::uint32_t g = (colour.g * a) / 255;
    const std::uint32_t b = (colour.b * a) / 255;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
    const auto sb = static_cast<short>(b);
    const auto sg = static_cast<short>(g);
    const auto sr = static_cast<short>(r);
    const auto sa = static_cast<short>(a);
    const __m128i colourLanes = _mm_set_epi16(sa, sr, sg, sb, sa, sr, sg, sb);
#endif
    for (int row = 0; row < shown.h; ++row) {
        std::uint32_t* out = Row(target, shown.x, shown.y + row);
        int i = 0;
#if defined(__SSE2__)
        // Four pixels the same as the four before get the same result: fills often lie over flat colour.
        __m128i lastIn = zero;
        __m128i lastOut = zero;
        bool last = false;
        for (; i + 4 <= shown.w; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            if (last && _mm_movemask_epi8(_mm_cmpeq_epi32(d, lastIn)) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lastOut);
                continue;
            }
            const __m128i lo = Div255Lanes(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keepLanes));
            const __m128i hi = Div255Lanes(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keepLanes));
            lastIn = d;
            lastOut = _mm_packus_epi16(_mm_add_epi16(lo, colourLanes), _mm_add_epi16(hi, colourLanes));
            last = true;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lastOut);
        }
#endif
        for (; i < shown.w; ++i) {
            const std::uint32_t d = out[i];
            out[i] = ((Div255(keep * (d >> 24)) + a) << 24) | ((Div255(keep * ((d >> 16) & 0xff)) + r) << 16) |
                     ((Div255(keep * ((d >> 8) & 0xff)) + g) << 8) | (Div255(keep * (d & 0xff)) + b);
        }
    }
}

}  // namespace Match3::Platform
