// Turned, mirrored and one-to-one copies, and turned textured quads, drawn onto the screen by the
// renderer itself against SDL's own drawing of the same, byte for byte: random pictures (runs of
// opaque, transparent and translucent pixels, and smooth gradients), random angles, centres,
// mirrorings, tints, blends, source parts and sizes (the picture's own, stretched, shrunk), at places
// over every edge of the screen, for several frames so the pre-stretched copies come into play from a
// size's second use.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/SoftwareRender/QuadStage.h"
#include "Platform/SoftwareRender/TurnedCopy.h"
#include "Support/RenderHarness.h"
#include "Support/TexturedQuads.h"

namespace Match3::Testing {
namespace {

using Platform::Texture;
using Platform::TextureRef;

// Copies as the context takes them, every field given.
class AnyCopies : public Platform::Renderer {
public:
    // The test fills these by position in a braced list, so a change to the order of the fields
    // has to be made there as well.
    struct Copy {
        TextureRef picture;
        SDL_Rect source;
        SDL_FRect target;
        double angle;
        SDL_FPoint centre;
        SDL_RendererFlip flip;
        SDL_Color tint;
        Platform::BlendMode blend;
    };
    // Drawn from first to last, so where copies overlap a later one blends over the result of the
    // earlier ones.
    std::vector<Copy> copies;

    void Draw(Platform::DrawContext& context) override {
        for (const Copy& c : copies) {
            context.Copy(*c.picture, c.source, c.target, c.angle, c.centre, c.flip, c.tint, c.blend);
        }
    }
};

// Runs of 1 to 9 pixels, each opaque, transparent or of one random alpha; or a smooth gradient.
TextureRef Picture(int w, int h, bool runs, std::mt19937& random) {
    auto texture = Texture::Create(w, h);
    // Gives 0 to 1 in steps of 1/255, both ends included.
    const auto unit = [&random] { return static_cast<float>(random() % 256) / 255.0f; };
    // Counts the pixels still to come in the current run. It is not reset at the end of a row, so
    // a run can carry on into the next one.
    int left = 0;
    float alpha = 1.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (runs) {
                // The test reads the count before lowering it: a new run with left = 2 keeps its
                // alpha for two more pixels, which see 2 and 1, and the third sees 0 and starts
                // the next run.
                if (left-- <= 0) {
                    left = static_cast<int>(random() % 9);
                    const unsigned kind = random() % 3;
                    alpha = kind == 0 ? 1.0f : kind == 1 ? 0.0f : unit();
                }
                // Only the alpha is shared along a run; the colour changes at each pixel,
                // transparent ones included.
                texture->SetPixel(x, y, {unit(), unit(), unit(), alpha});
            } else {
                // Both stay below 1, so alpha climbs from 0.2 in the first column without reaching
                // 1: at a width of 40 the last column has u = 0.975 and alpha 0.98.
                const float u = static_cast<float>(x) / static_cast<float>(w);
                const float v = static_cast<float>(y) / static_cast<float>(h);
                texture->SetPixel(x, y, {u, v, 1.0f - u * v, 0.2f + 0.8f * u});
            }
        }
    }
    texture->Apply();
    return texture;
}

TEST(TurnedCopy, TurnedMirroredAndOneToOneCopiesGiveSdlsBytes) {
    // The fixed seed repeats the same cases on each run. One more or one fewer draw from the
    // generator changes all the cases after it.
    std::mt19937 random(2501);
    // Both ends can come up. high must not be below low, since high = low - 1 would make the
    // divisor zero.
    const auto between = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    const auto fraction = [&random] { return static_cast<float>(random() % 1000) / 1000.0f; };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RenderHarness cached(96, 80);
        // The reference: same size and same copies, but with caching switched off before anything
        // is drawn.
        RenderHarness plain(96, 80);
        plain.engine->GetGraphics().SetCaching(false);
        std::vector<TextureRef> pictures;
        for (int p = 0; p < 3; ++p) pictures.push_back(Picture(between(2, 40), between(2, 40), p != 2, random));
        std::vector<AnyCopies::Copy> list;
        for (int c = 0; c < 10; ++c) {
            const TextureRef& picture = pictures[random() % pictures.size()];
            SDL_Rect source{0, 0, picture->Width(), picture->Height()};
            // The corner is drawn first and the size is limited to what remains, so the part stays
            // inside the picture: in a width of 40, x = 30 leaves a width of 1 to 10.
            if (random() % 3 == 0) {
                source.x = between(0, picture->Width() - 1);
                source.y = between(0, picture->Height() - 1);
                source.w = between(1, picture->Width() - source.x);
                source.h = between(1, picture->Height() - source.y);
            }
            // The picture's own size (at a fraction more), or stretched or shrunk.
            const unsigned sizing = random() % 3;
            const float w = sizing == 0 ? static_cast<float>(source.w) + fraction() : static_cast<float>(between(1, 70));
            const float h = sizing == 0 ? static_cast<float>(source.h) + fraction() : static_cast<float>(between(1, 70));
            const SDL_FRect target{static_cast<float>(between(-30, 90)) + fraction(),
                                   static_cast<float>(between(-30, 75)) + fraction(), w, h};
            // Two values in six leave the copy unturned, one gives a multiple of 90 from -270 to
            // 270, and the other three give an angle anywhere within about two full turns either
            // way.
            const unsigned turning = random() % 6;
            const double angle = turning <= 1   ? 0.0
                                 : turning == 2 ? 90.0 * static_cast<double>(between(-3, 3))
                                                : static_cast<double>(between(-720, 720)) + fraction();
            // Each axis picks for itself between the middle of the target and a free value, which
            // may lie outside the target.
            const SDL_FPoint centre{random() % 2 == 0 ? w / 2.0f : static_cast<float>(between(-10, 50)) + fraction(),
                                    random() % 2 == 0 ? h / 2.0f : static_cast<float>(between(-10, 50)) + fraction()};
            // The values 0 to 3 cover none, horizontal, vertical and both; the last is two flags
            // combined, with no enumerator of its own.
            const auto flip = random() % 2 == 0 ? SDL_FLIP_NONE : static_cast<SDL_RendererFlip>(random() % 4);
            SDL_Color tint{255, 255, 255, 255};
            if (random() % 2 == 0) {
                tint = {static_cast<Uint8>(random()), static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                        static_cast<Uint8>(random())};
            }
            const auto blend = random() % 3 == 0 ? Platform::BlendMode::Additive : Platform::BlendMode::Alpha;
            list.push_back({picture, source, target, angle, centre, flip, tint, blend});
        }
        std::shared_ptr<AnyCopies> drawers[2];
        for (int i = 0; i < 2; ++i) {
            RenderHarness& h = i == 0 ? cached : plain;
            h.camera->SetClearColor({0.2f, 0.4f, 0.3f, 1.0f});
            drawers[i] = h.Scene().CreateObject("Copies")->AddComponent<AnyCopies>();
        }
        // Places, sizes and angles stay as they are over the three frames and only alpha falls, by
        // an eighth in whole numbers: 255, then 224, 196 and 172. An alpha below 8 no longer
        // moves.
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // Each frame fades the copies a little, so every frame is drawn.
            for (auto& copy : list) copy.tint.a = static_cast<Uint8>(copy.tint.a - copy.tint.a / 8);
            for (auto& drawer : drawers) drawer->copies = list;
            cached.Render();
            plain.Render();
            ASSERT_TRUE(SamePixels(cached, plain));
        }
    }
}

TEST(TurnedCopy, TurnedTexturedQuadsDrawnFromThePicturesPixelsGiveSdlsBytes) {
    std::mt19937 random(2502);
    const auto unit = [&random] { return static_cast<float>(random() % 10000) / 10000.0f; };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RenderHarness cached(120, 100);
        RenderHarness plain(120, 100);
        plain.engine->GetGraphics().SetCaching(false);
        // Pictures alternate between runs and gradients while every third round is additive, so
        // the eight rounds meet all four pairings of picture and blend.
        const TextureRef picture = Picture(1 + static_cast<int>(random() % 48), 1 + static_cast<int>(random() % 48),
                                           round % 2 == 0, random);
        std::vector<TexturedQuads::Quad> list;
        for (int k = 0; k < 14; ++k) {
            // At most 0.8, so some of the picture is left to the right and below. The extents are
            // a share of that rest: u = 0.5 gives a width under 0.5, and the part ends inside the
            // picture.
            const float u = unit() * 0.8f;
            const float v = unit() * 0.8f;
            list.push_back({5.0f + unit() * 110.0f, 5.0f + unit() * 90.0f, 0.5f + unit() * 30.0f, 0.5f + unit() * 30.0f,
                            1.0f + unit() * 358.0f, SDL_FRect{u, v, (1.0f - u) * unit(), (1.0f - v) * unit()},
                            SDL_Color{static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                                      static_cast<Uint8>(random()), static_cast<Uint8>(1 + random() % 255)}});
        }
        std::shared_ptr<TexturedQuads> drawers[2];
        for (int i = 0; i < 2; ++i) {
            RenderHarness& h = i == 0 ? cached : plain;
            h.camera->SetClearColor({0.3f, 0.2f, 0.4f, 1.0f});
            drawers[i] = h.Scene().CreateObject("Quads")->AddComponent<TexturedQuads>();
            drawers[i]->picture = picture;
            drawers[i]->blend = round % 3 == 0 ? Platform::BlendMode::Additive : Platform::BlendMode::Alpha;
        }
        // Read before this round's first render, as the base for the check after the frames.
        const auto staged = cached.engine->GetGraphics().Quads().Staged();
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // The turn comes before the drawing, so a quad listed at 10 degrees is drawn at 33, 56
            // and 79.
            for (auto& q : list) q.degrees += 23.0f;
            for (auto& drawer : drawers) drawer->quads = list;
            cached.Render();
            plain.Render();
            ASSERT_TRUE(SamePixels(cached, plain));
        }
        // Equal pixels alone would also pass if the stage had taken no quads at all. The count has
        // to grow over the round, not for each quad.
        EXPECT_GT(cached.engine->GetGraphics().Quads().Staged(), staged) << "quads went through the stage";
    }
}

TEST(TurnedCopy, QuarterTurnsAreLeftToSdl) {
    for (const double angle : {0.0, 90.0, -90.0, 180.0, 270.0, -360.0, 720.0}) {
        EXPECT_FALSE(Platform::TurnedCopy::Turns(angle)) << angle;
    }
    // 90.01 and -89.9 must count as turned, so a quarter turn cannot be recognised with a
    // tolerance as wide as 0.01 degrees.
    for (const double angle : {0.5, -89.9, 90.01, 45.0, 359.0}) EXPECT_TRUE(Platform::TurnedCopy::Turns(angle)) << angle;
}

}  // namespace
}  // namespace Match3::Testing
