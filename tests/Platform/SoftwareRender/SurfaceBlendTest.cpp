// The renderer's own blends against SDL's, byte for byte: copies on random pictures made of runs of
// opaque, transparent and translucent pixels of random lengths (whole runs of four opaque or
// transparent pixels are taken at once, single pixels at the ends of rows), and fills over flat and
// changing pixels (four pixels the same as the four before reuse their result).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "Platform/SoftwareRender/SurfaceBlend.h"

namespace Match3::Platform {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface Make(int w, int h) { return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)); }

// Runs of 1 to 12 pixels, each run opaque, transparent or of one random alpha.
void FillWithRuns(SDL_Surface& surface, std::mt19937& random) {
    auto* pixels = static_cast<std::uint32_t*>(surface.pixels);
    const int count = surface.w * surface.h;
    for (int i = 0; i < count;) {
        const int run = 1 + static_cast<int>(random() % 12);
        const unsigned kind = random() % 3;
        const std::uint32_t alpha = kind == 0 ? 255u : kind == 1 ? 0u : random() % 256;
        for (int k = 0; k < run && i < count; ++k, ++i) pixels[i] = (alpha << 24) | (random() & 0xffffff);
    }
}

TEST(SurfaceBlendTest, CopiesGiveSdlsBytesOverRunsOfOpaqueTransparentAndTranslucentPixels) {
    std::mt19937 random(25);
    struct Case {
        std::string name;
        SDL_Color tint;
        SDL_BlendMode blend;
    };
    const Case cases[] = {
        {"untinted alpha", {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
        {"tinted alpha", {200, 120, 255, 170}, SDL_BLENDMODE_BLEND},
        {"untinted additive", {255, 255, 255, 255}, SDL_BLENDMODE_ADD},
        {"tinted additive", {90, 255, 30, 200}, SDL_BLENDMODE_ADD},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(c.name + ", round " + std::to_string(round));
            const int w = 1 + static_cast<int>(random() % 37);
            const int h = 1 + static_cast<int>(random() % 9);
            Surface source = Make(w, h);
            Surface ours = Make(w + 6, h + 4);
            Surface sdls = Make(w + 6, h + 4);
            FillWithRuns(*source, random);
            FillWithRuns(*ours, random);
            std::memcpy(sdls->pixels, ours->pixels, static_cast<std::size_t>(ours->pitch) * static_cast<std::size_t>(ours->h));
            const int x = static_cast<int>(random() % 7);
            const int y = static_cast<int>(random() % 5);
            const SDL_Rect from{0, 0, w, h};
            BlendCopy(*source, from, *ours, x, y, c.tint, c.blend, BlendPath::Copy);
            SDL_SetSurfaceBlendMode(source.get(), c.blend);
            SDL_SetSurfaceColorMod(source.get(), c.tint.r, c.tint.g, c.tint.b);
            SDL_SetSurfaceAlphaMod(source.get(), c.tint.a);
            SDL_Rect at{x, y, w, h};
            ASSERT_EQ(SDL_BlitSurface(source.get(), &from, sdls.get(), &at), 0) << SDL_GetError();
            ASSERT_EQ(std::memcmp(ours->pixels, sdls->pixels,
                                  static_cast<std::size_t>(ours->pitch) * static_cast<std::size_t>(ours->h)),
                      0);
        }
    }
}

// Fills over flat runs and changing pixels, against the software renderer's blended fill.
TEST(SurfaceBlendTest, FillsGiveTheSoftwareRenderersBytesOverFlatAndChangingPixels) {
    std::mt19937 random(26);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int w = 1 + static_cast<int>(random() % 41);
        const int h = 1 + static_cast<int>(random() % 7);
        Surface ours = Make(w, h);
        Surface sdls = Make(w, h);
        // Runs of one repeated pixel among runs of random ones.
        auto* pixels = static_cast<std::uint32_t*>(ours->pixels);
        for (int p = 0; p < w * h;) {
            const int run = 1 + static_cast<int>(random() % 14);
            const bool flat = random() % 2 == 0;
            const std::uint32_t value = static_cast<std::uint32_t>(random());
            for (int k = 0; k < run && p < w * h; ++k, ++p) pixels[p] = flat ? value : static_cast<std::uint32_t>(random());
        }
        std::memcpy(sdls->pixels, ours->pixels, static_cast<std::size_t>(ours->pitch) * static_cast<std::size_t>(h));
        const SDL_Color colour{static_cast<Uint8>(random()), static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                               static_cast<Uint8>(random())};
        const SDL_Rect rect{static_cast<int>(random() % 3) - 1, static_cast<int>(random() % 3) - 1, w, h};
        BlendFill(*ours, rect, colour);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls.get());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(renderer, &rect);
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
        ASSERT_EQ(std::memcmp(ours->pixels, sdls->pixels, static_cast<std::size_t>(ours->pitch) * static_cast<std::size_t>(h)),
                  0);
    }
}

}  // namespace
}  // namespace Match3::Platform
