// The render caches change how fast a frame is drawn, never what it shows: a scene drawn with them and
// the same scene drawn without them give the same pixels frame after frame, whatever changes between
// frames; the cached layer is drawn again exactly when something in it changed, and a frame is left
// undrawn exactly when nothing at all changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/SoftwareRender/FrameLayer.h"
#include "Platform/SoftwareRender/QuadStage.h"
#include "Platform/SoftwareRender/ScaledTextureCache.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectMask.h"
#include "Platform/UI/RectTransform.h"
#include "Support/RenderHarness.h"
#include "Support/TexturedQuads.h"

namespace Match3::Testing {
namespace {

using Platform::Color;
using Platform::FilterMode;
using Platform::SpriteRenderer;
using Platform::Texture;
using Platform::TextureRef;
using Platform::Vec3;

// A soft, bilinear picture: stretched, its pixels depend on the exact stretch.
TextureRef Gradient(int size, Color tint) {
    auto texture = Texture::Create(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size - 1);
            const float v = static_cast<float>(y) / static_cast<float>(size - 1);
            texture->SetPixel(x, y, {tint.r * u, tint.g * v, tint.b, 0.35f + 0.65f * u * v});
        }
    }
    texture->Apply();
    return texture;
}

// Draws a filled rectangle with SDL directly, as code that bypasses the context's draws may.
class RawRect : public Platform::Renderer {
public:
    void Draw(Platform::DrawContext& context) override {
        SDL_Renderer* renderer = context.Renderer();
        SDL_SetRenderDrawColor(renderer, 200, 40, 90, 160);
        const SDL_Rect rect{20, 20, 30, 30};
        SDL_RenderFillRect(renderer, &rect);
    }
};

// The same scene twice, one drawn with the caches, one without.
struct Scene {
    std::shared_ptr<SpriteRenderer> backdrop;
    std::shared_ptr<SpriteRenderer> frame;
    std::shared_ptr<SpriteRenderer> tile;
    std::shared_ptr<SpriteRenderer> effect;
    TextureRef backdropPicture;
};

struct Twin {
    RenderHarness cached{120, 160, 8.0f};
    RenderHarness plain{120, 160, 8.0f};
    Scene a;
    Scene b;

    Twin() {
        plain.engine->GetGraphics().SetCaching(false);
        Build(cached, a);
        Build(plain, b);
    }

    static void Build(RenderHarness& h, Scene& s) {
        h.camera->SetClearColor({0.1f, 0.2f, 0.3f, 1.0f});
        s.backdropPicture = Gradient(24, {1.0f, 0.8f, 0.6f, 1.0f});
        s.backdrop = h.AddSprite("Backdrop", s.backdropPicture, 2.0f, {0, 0, 5});
        s.backdrop->SetSortingOrder(-20);
        s.backdrop->SetInCachedLayer(true);
        s.frame = h.AddSprite("Frame", Gradient(16, {0.3f, 1.0f, 0.5f, 1.0f}), 3.0f, {1.5f, -1.0f, 0});
        s.frame->SetSortingOrder(-10);
        s.frame->SetInCachedLayer(true);
        s.tile = h.AddSprite("Tile", Gradient(32, {0.9f, 0.2f, 1.0f, 1.0f}), 9.0f, {-2.0f, 1.0f, 0});
        s.effect = h.AddSprite("Effect", Gradient(20, {1.0f, 1.0f, 0.2f, 1.0f}), 4.0f, {0.5f, 2.0f, 0});
        s.effect->SetSortingOrder(10);
    }

    // Applies one change to both scenes, draws both and compares every pixel.
    void Step(const std::function<void(RenderHarness&, Scene&)>& change) {
        change(cached, a);
        change(plain, b);
        cached.Render();
        plain.Render();
    }
    std::int64_t Redraws() const { return cached.engine->GetGraphics().Layer().Redraws(); }
    std::int64_t Skips() const { return cached.engine->GetGraphics().Layer().Skips(); }
};

// A round, soft-edged picture, as particle art is: its edge pixels are partly transparent.
TextureRef SoftDisc(int size) {
    auto texture = Texture::Create(size, size);
    const float centre = static_cast<float>(size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            const float alpha = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);
            texture->SetPixel(x, y, {0.9f, 0.3f + 0.6f * static_cast<float>(x) / static_cast<float>(size), 0.5f, alpha});
        }
    }
    texture->Apply();
    return texture;
}

TEST(RenderCache, PicturesMatchTheUncachedDrawingAndTheLayerIsRedrawnOnlyOnChange) {
    struct Case {
        std::string name;
        std::function<void(RenderHarness&, Scene&)> change;
        bool redraws;  // the cached layer had to be drawn again
        bool skipped;  // nothing changed: the frame was not drawn
    };
    const auto none = [](RenderHarness&, Scene&) {};
    const std::vector<Case> cases = {
        {"nothing changes", none, false, true},
        {"a live sprite moves", [](RenderHarness&, Scene& s) { s.tile->GetTransform().SetPosition({-1.0f, 0.5f, 0}); }, false, false},
        {"a live sprite fades and grows",
         [](RenderHarness&, Scene& s) {
             s.effect->SetColor({1.0f, 0.7f, 0.7f, 0.5f});
             s.effect->GetTransform().SetLocalScale({1.3f, 1.3f, 1.0f});
         },
         false, false},
        {"still nothing changes", none, false, true},
        {"a layer sprite moves", [](RenderHarness&, Scene& s) { s.frame->GetTransform().SetPosition({1.0f, -1.5f, 0}); }, true, false},
        {"a layer sprite is tinted", [](RenderHarness&, Scene& s) { s.frame->SetColor({0.5f, 1.0f, 1.0f, 0.8f}); }, true, false},
        {"a layer picture changes",
         [](RenderHarness&, Scene& s) {
             s.backdropPicture->SetPixel(3, 3, {0, 0, 0, 1});
             s.backdropPicture->Apply();
         },
         true, false},
        {"the clear colour changes", [](RenderHarness& h, Scene&) { h.camera->SetClearColor({0.4f, 0.1f, 0.1f, 1.0f}); }, true, false},
        {"a layer sprite is switched off", [](RenderHarness&, Scene& s) { s.frame->SetEnabled(false); }, true, false},
        {"and on again", [](RenderHarness&, Scene& s) { s.frame->SetEnabled(true); }, true, false},
        {"a live sprite is sorted below the layer, which ends it early",
         [](RenderHarness&, Scene& s) { s.tile->SetSortingOrder(-15); }, true, false},
        {"settled again", none, false, true},
        // The software renderer puts an upright copy at its rectangle's whole pixels: drifting within
        // them (the tile's left edge lies at 32.2 pixels) changes no pixel.
        {"a live sprite drifts within its pixels",
         [](RenderHarness&, Scene& s) { s.tile->GetTransform().SetPosition({-0.985f, 0.5f, 0}); }, false, true},
        {"a layer sprite drifts within its pixels",
         [](RenderHarness&, Scene& s) { s.backdrop->GetTransform().SetPosition({0.01f, 0.0f, 5.0f}); }, false, true},
        {"a live sprite drifts onto the next pixel",
         [](RenderHarness&, Scene& s) { s.tile->GetTransform().SetPosition({-0.9f, 0.5f, 0}); }, false, false},
        {"something drew on the screen outside the frame, and said so",
         [](RenderHarness& h, Scene&) {
             SDL_Renderer* renderer = h.engine->GetGraphics().Renderer();
             SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
             SDL_RenderClear(renderer);
             h.engine->GetGraphics().ForgetScreen();
         },
         false, false},
    };
    Twin twin;
    twin.Step(none);
    ASSERT_TRUE(SamePixels(twin.cached, twin.plain));
    ASSERT_EQ(twin.Redraws(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto redraws = twin.Redraws();
        const auto skips = twin.Skips();
        twin.Step(c.change);
        EXPECT_TRUE(SamePixels(twin.cached, twin.plain));
        EXPECT_EQ(twin.Redraws() - redraws, c.redraws ? 1 : 0);
        EXPECT_EQ(twin.Skips() - skips, c.skipped ? 1 : 0);
    }
}

TEST(RenderCache, TexturedQuadsDrawnThroughTheScratchPatchesGiveTheDirectPixels) {
    RenderHarness cached(160, 120);
    RenderHarness plain(160, 120);
    plain.engine->GetGraphics().SetCaching(false);
    std::vector<std::shared_ptr<TexturedQuads>> layers[2];
    for (int i = 0; i < 2; ++i) {
        RenderHarness& h = i == 0 ? cached : plain;
        h.camera->SetClearColor({0.2f, 0.3f, 0.5f, 1.0f});
        h.AddSprite("Backdrop", Gradient(16, {1.0f, 0.6f, 0.3f, 1.0f}), 0.2f, {0, 0, 5})->SetSortingOrder(-1);
        // A soft disc, and a picture that reaches its edges (so a patch cut too small shows).
        const TextureRef pictures[2] = {SoftDisc(24), Gradient(24, {0.8f, 0.9f, 0.4f, 1.0f})};
        for (const auto blend : {Platform::BlendMode::Alpha, Platform::BlendMode::Additive, Platform::BlendMode::Alpha}) {
            auto squares = h.Scene().CreateObject("Squares")->AddComponent<TexturedQuads>();
            squares->picture = pictures[layers[i].size() / 2];
            squares->blend = blend;
            layers[i].push_back(squares);
        }
    }
    // Turned at odd angles and upright, at fractional positions, overlapping one another, tinted,
    // translucent, white and opaque, invisible, and over the screen's top-left corner (drawn directly).
    const std::vector<TexturedQuads::Quad> squares = {
        TexturedQuads::Square(40.3f, 30.7f, 9.4f, 0.0f, {255, 255, 255, 255}),
        TexturedQuads::Square(47.6f, 35.2f, 12.1f, 33.0f, {255, 120, 60, 200}),
        TexturedQuads::Square(52.1f, 28.9f, 7.7f, 71.5f, {90, 255, 140, 255}),
        TexturedQuads::Square(100.5f, 80.25f, 15.3f, 145.0f, {255, 255, 255, 128}),
        TexturedQuads::Square(104.9f, 86.6f, 6.2f, 290.0f, {30, 60, 250, 90}),
        TexturedQuads::Square(70.0f, 60.0f, 10.0f, 12.0f, {255, 0, 0, 0}),
        TexturedQuads::Square(3.4f, 2.2f, 11.0f, 20.0f, {200, 200, 40, 230}),
        TexturedQuads::Square(150.7f, 115.1f, 9.0f, 200.0f, {255, 255, 255, 180}),
        TexturedQuads::Square(20.2f, 70.3f, 6.4f, 0.0f, {255, 200, 200, 255}),
    };
    auto& stage = cached.engine->GetGraphics().Quads();
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (int i = 0; i < 2; ++i) {
            for (std::size_t k = 0; k < layers[i].size(); ++k) {
                layers[i][k]->quads = squares;
                for (auto& q : layers[i][k]->quads) {
                    q.x += 0.37f * static_cast<float>(frame) + 9.0f * static_cast<float>(k);
                    q.y += 0.61f * static_cast<float>(frame);
                    q.degrees += 17.0f * static_cast<float>(frame);
                }
            }
        }
        const auto staged = stage.Staged();
        const auto direct = stage.Direct();
        cached.Render();
        plain.Render();
        EXPECT_TRUE(SamePixels(cached, plain));
        EXPECT_GT(stage.Staged() - staged, 10) << "the tinted and the white opaque squares went through the scratch";
        EXPECT_GE(stage.Direct() - direct, 2) << "the two over the corner went directly";
    }
    // The squares were on the picture at all.
    const auto withSquares = cached.Pixels();
    for (const auto& layer : layers[0]) layer->quads.clear();
    cached.Render();
    EXPECT_NE(cached.Pixels(), withSquares);
}

TEST(RenderCache, DirectSdlDrawingInsideTheLayerRunLandsInOrder) {
    RenderHarness cached(80, 80);
    RenderHarness plain(80, 80);
    plain.engine->GetGraphics().SetCaching(false);
    for (RenderHarness* h : {&cached, &plain}) {
        auto below = h->AddSprite("Below", Gradient(8, {1, 1, 1, 1}), 2.0f, {0, 0, 0});
        below->SetSortingOrder(-3);
        below->SetInCachedLayer(true);
        auto raw = h->Scene().CreateObject("Raw")->AddComponent<RawRect>();
        raw->SetSortingOrder(-2);
        raw->SetInCachedLayer(true);
        auto above = h->AddSprite("Above", Gradient(8, {0.2f, 0.5f, 1, 1}), 3.0f, {-1, -1, 0});
        above->SetSortingOrder(-1);
        above->SetInCachedLayer(true);
    }
    for (int frame = 0; frame < 2; ++frame) {
        cached.Render();
        plain.Render();
        EXPECT_TRUE(SamePixels(cached, plain)) << "frame " << frame;
    }
}

TEST(RenderCache, SteadySizesAreStretchedOnceAndTheCacheStaysInItsBudget) {
    RenderHarness h(200, 200);
    auto sprite = h.AddSprite("Glow", Gradient(16, {1, 1, 1, 1}), 1.0f, {0, 0, 0});  // 16 world units: 320 px
    sprite->GetTransform().SetLocalScale({0.25f, 0.25f, 1.0f});
    const auto& scaled = h.engine->GetGraphics().ScaledTextures();
    // Every frame drawn in full, as if something moved elsewhere.
    const auto render = [&h] {
        h.engine->GetGraphics().ForgetScreen();
        h.Render();
    };
    render();
    EXPECT_EQ(scaled.Count(), 0u) << "a size used once is not kept";
    render();
    EXPECT_EQ(scaled.Count(), 1u) << "the second use keeps it";
    render();
    EXPECT_EQ(scaled.Count(), 1u) << "and later uses take it";

    // A scale animation asks for a new size every frame: none of them is kept.
    for (int step = 1; step <= 20; ++step) {
        sprite->GetTransform().SetLocalScale({0.25f + 0.01f * static_cast<float>(step), 0.3f, 1.0f});
        render();
    }
    EXPECT_EQ(scaled.Count(), 1u);

    // A point-filtered picture is left to SDL's own stretch (the glow back at its kept size).
    sprite->GetTransform().SetLocalScale({0.25f, 0.25f, 1.0f});
    h.AddSprite("Mat", RenderHarness::Solid(3, 3, {0.2f, 0.4f, 0.6f, 1.0f}), 0.5f, {3, 3, 0});
    render();
    render();
    EXPECT_EQ(scaled.Count(), 1u);
}

TEST(RenderCache, TheBudgetDropsTheLeastRecentlyUsed) {
    RenderHarness h(64, 64);
    constexpr std::size_t Budget = 4 * 20 * 20 * 8;  // a 20 x 20 copy, kept twice, is the largest it keeps
    Platform::ScaledTextureCache cache(Budget);
    auto texture = Gradient(8, {1, 1, 1, 1});
    SDL_Renderer* renderer = h.engine->GetGraphics().Renderer();
    const SDL_Rect whole{0, 0, 8, 8};
    const auto find = [&](int size) { return cache.Find(renderer, *texture, whole, size, size); };
    // 16 .. 20 squared add up to more than the budget: the oldest, 16, has to go.
    for (int size = 16; size <= 20; ++size) {
        EXPECT_EQ(find(size), nullptr) << size << ": a first use is not kept";
        EXPECT_NE(find(size), nullptr) << size << ": a second use is";
    }
    EXPECT_LE(cache.Bytes(), Budget);
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_NE(find(17), nullptr) << "kept";
    EXPECT_EQ(find(16), nullptr) << "dropped, so seen anew";

    // Changed content is a new key; a copy over a quarter of the budget is never kept.
    texture->Apply();
    EXPECT_EQ(find(20), nullptr);
    EXPECT_EQ(find(21), nullptr);
    EXPECT_EQ(find(21), nullptr);
}

// A band between two radii, transparent inside and out, as an effect ring.
TextureRef Ring(int size) {
    auto texture = Texture::Create(size, size);
    const float centre = static_cast<float>(size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            const float alpha = std::clamp(1.0f - std::fabs(r - 0.85f) / 0.12f, 0.0f, 1.0f);
            texture->SetPixel(x, y, {1.0f, 0.8f, 0.4f, alpha});
        }
    }
    texture->Apply();
    return texture;
}

TEST(RenderCache, BlendedCopiesSkipOnlyTheFullyTransparentParts) {
    // The parts named visible hold every pixel of the stretched copy that has any alpha, and leave out
    // the ring's empty middle.
    RenderHarness h(64, 64);
    Platform::ScaledTextureCache cache;
    auto ring = Ring(40);
    SDL_Renderer* renderer = h.engine->GetGraphics().Renderer();
    const SDL_Rect whole{0, 0, 40, 40};
    const std::vector<SDL_Rect>* visible = nullptr;
    ASSERT_EQ(cache.Find(renderer, *ring, whole, 203, 197, &visible), nullptr);
    SDL_Texture* copy = cache.Find(renderer, *ring, whole, 203, 197, &visible);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(visible, nullptr);
    SDL_Surface* stretched = ring->Stretch(whole, 203, 197);
    ASSERT_NE(stretched, nullptr);
    const auto inside = [&](int x, int y) {
        return std::any_of(visible->begin(), visible->end(), [&](const SDL_Rect& r) {
            return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        });
    };
    int missed = 0;
    for (int y = 0; y < stretched->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(stretched->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * stretched->pitch);
        for (int x = 0; x < stretched->w; ++x) missed += (row[x] >> 24) != 0 && !inside(x, y) ? 1 : 0;
    }
    SDL_FreeSurface(stretched);
    EXPECT_EQ(missed, 0);
    EXPECT_FALSE(inside(101, 98)) << "the middle is left out";
    EXPECT_TRUE(inside(202, 98)) << "the last, partial column of parts is kept";

    // Drawn fading and growing at fractional places over a backdrop, the picture is the uncached one.
    RenderHarness cached(200, 200);
    RenderHarness plain(200, 200);
    plain.engine->GetGraphics().SetCaching(false);
    std::shared_ptr<SpriteRenderer> rings[2];
    for (int i = 0; i < 2; ++i) {
        RenderHarness& r = i == 0 ? cached : plain;
        r.AddSprite("Backdrop", Gradient(16, {0.4f, 0.9f, 0.7f, 1.0f}), 1.5f, {0, 0, 5})->SetSortingOrder(-1);
        rings[i] = r.AddSprite("Ring", Ring(40), 4.1f, {0.37f, -0.21f, 0});
    }
    for (int frame = 0; frame < 6; ++frame) {
        for (auto& sprite : rings) {
            sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f - 0.15f * static_cast<float>(frame)});
            sprite->GetTransform().SetLocalScale({1.0f + 0.1f * static_cast<float>(frame / 2), 1.0f, 1.0f});
            sprite->GetTransform().SetPosition({0.37f - 0.9f * static_cast<float>(frame), -0.21f, 0});
        }
        cached.Render();
        plain.Render();
        EXPECT_TRUE(SamePixels(cached, plain)) << "frame " << frame;
    }
}

// Copies of one picture as the context takes them: stretched, tinted, blended by alpha or added.
class Copies : public Platform::Renderer {
public:
    struct Copy {
        SDL_FRect target;
        SDL_Color tint;
        Platform::BlendMode blend;
    };
    Platform::TextureRef picture;
    std::vector<Copy> copies;

    void Draw(Platform::DrawContext& context) override {
        const SDL_Rect source{0, 0, picture->Width(), picture->Height()};
        for (const Copy& c : copies) {
            context.Copy(*picture, source, c.target, 0.0, SDL_FPoint{}, SDL_FLIP_NONE, c.tint, c.blend);
        }
    }
};

TEST(RenderCache, StretchedCopiesBlendedOntoTheScreenGiveSdlsBytes) {
    RenderHarness cached(120, 100);
    RenderHarness plain(120, 100);
    plain.engine->GetGraphics().SetCaching(false);
    std::shared_ptr<Copies> copies[2];
    for (int i = 0; i < 2; ++i) {
        RenderHarness& h = i == 0 ? cached : plain;
        h.AddSprite("Backdrop", Gradient(16, {0.9f, 0.5f, 0.8f, 1.0f}), 0.2f, {0, 0, 5})->SetSortingOrder(-1);
        copies[i] = h.Scene().CreateObject("Copies")->AddComponent<Copies>();
        copies[i]->picture = Ring(24);
    }
    using Platform::BlendMode;
    // Overlapping, at fractional places, over every edge of the screen; added and blended, tinted and not.
    const std::vector<Copies::Copy> list = {
        {{10.6f, 12.2f, 61.7f, 47.3f}, {255, 255, 255, 255}, BlendMode::Additive},
        {{30.2f, 20.9f, 61.7f, 47.3f}, {200, 90, 255, 170}, BlendMode::Additive},
        {{-17.5f, 40.4f, 45.0f, 45.0f}, {120, 255, 60, 255}, BlendMode::Alpha},
        {{95.3f, -12.8f, 45.0f, 45.0f}, {255, 255, 255, 90}, BlendMode::Alpha},
        {{50.1f, 70.7f, 61.7f, 47.3f}, {255, 255, 255, 255}, BlendMode::Alpha},
        {{40.0f, 35.0f, 45.0f, 45.0f}, {255, 255, 255, 0}, BlendMode::Alpha},
    };
    for (int frame = 0; frame < 3; ++frame) {
        for (auto& c : copies) {
            c->copies = list;
            for (auto& copy : c->copies) copy.tint.a = static_cast<Uint8>(copy.tint.a - (copy.tint.a / 4) * frame);
        }
        cached.Render();
        plain.Render();
        EXPECT_TRUE(SamePixels(cached, plain)) << "frame " << frame;
    }
    EXPECT_EQ(cached.engine->GetGraphics().ScaledTextures().Count(), 3u) << "the backdrop and both sizes of the ring were stretched once";
}

// Untextured triangles as rings and arcs draw them: one list, each triangle's corners given as they are.
class Flat : public Platform::Renderer {
public:
    std::vector<SDL_Vertex> corners;  // three per triangle
    std::vector<int> shared;          // then triangles over corners of their own: indices after the last corner
    std::vector<SDL_Vertex> quad;
    Platform::BlendMode blend = Platform::BlendMode::Alpha;

    void Draw(Platform::DrawContext& context) override {
        auto& vertices = context.Vertices();
        auto& indices = context.Indices();
        vertices = corners;
        vertices.insert(vertices.end(), quad.begin(), quad.end());
        indices.clear();
        for (int i = 0; i < static_cast<int>(corners.size()); ++i) indices.push_back(i);
        for (int i : shared) indices.push_back(static_cast<int>(corners.size()) + i);
        if (indices.empty()) return;
        context.DrawTriangles(nullptr, vertices, indices, blend);
    }
};

// A ring strip of `segments` quads around (x, y), each quad's colour from `colour(k)`; segments along
// the axes make upright rectangles of two triangles.
std::vector<SDL_Vertex> RingStrip(float x, float y, float inner, float outer, int segments,
                                  const std::function<SDL_Color(int)>& colour) {
    std::vector<SDL_Vertex> corners;
    const auto at = [&](int k, float r, SDL_Color c) {
        const float turn = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
        return SDL_Vertex{{x + r * std::cos(turn), y + r * std::sin(turn)}, c, {0, 0}};
    };
    for (int k = 0; k < segments; ++k) {
        const SDL_Color c = colour(k);
        const SDL_Vertex a = at(k, outer, c), b = at(k, inner, c), d = at(k + 1, outer, c), e = at(k + 1, inner, c);
        corners.insert(corners.end(), {a, b, d, b, e, d});
    }
    return corners;
}

TEST(RenderCache, UntexturedTrianglesDrawnOntoTheScreenGiveSdlsBytes) {
    RenderHarness cached(120, 100);
    RenderHarness plain(120, 100);
    plain.engine->GetGraphics().SetCaching(false);
    std::shared_ptr<Flat> layers[2][2];
    for (int i = 0; i < 2; ++i) {
        RenderHarness& h = i == 0 ? cached : plain;
        h.AddSprite("Backdrop", Gradient(16, {0.9f, 0.5f, 0.8f, 1.0f}), 0.2f, {0, 0, 5})->SetSortingOrder(-1);
        for (int k = 0; k < 2; ++k) {
            layers[i][k] = h.Scene().CreateObject("Flat")->AddComponent<Flat>();
            layers[i][k]->blend = k == 0 ? Platform::BlendMode::Alpha : Platform::BlendMode::Additive;
        }
    }
    const auto shaded = [](SDL_Color c) {
        return [c](int k) { return SDL_Color{c.r, c.g, static_cast<Uint8>(c.b - 9 * k), static_cast<Uint8>(c.a - 7 * k)}; };
    };
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float grow = 6.5f * static_cast<float>(frame);
        // Rings with upright quads (at the axes) and slanted ones, one over the screen's left edge; a
        // triangle fan of interpolated colours; thin slivers, a flat one, and corners off every side.
        std::vector<SDL_Vertex> alpha = RingStrip(50.3f, 45.6f, 10.0f + grow, 16.4f + grow, 12, shaded({250, 90, 40, 220}));
        const auto edge = RingStrip(4.7f, 70.2f, 8.0f, 13.5f + grow, 8, shaded({40, 200, 255, 160}));
        alpha.insert(alpha.end(), edge.begin(), edge.end());
        alpha.insert(alpha.end(), {
            SDL_Vertex{{80.2f, 10.9f}, {255, 0, 0, 255}, {0, 0}}, SDL_Vertex{{110.7f, 30.1f}, {0, 255, 0, 128}, {0, 0}},
            SDL_Vertex{{86.4f, 52.3f + grow}, {0, 0, 255, 30}, {0, 0}},
            SDL_Vertex{{60.5f, -20.3f}, {255, 255, 255, 255}, {0, 0}}, SDL_Vertex{{140.2f, 5.5f}, {10, 20, 30, 200}, {0, 0}},
            SDL_Vertex{{100.9f, 120.4f}, {10, 20, 30, 200}, {0, 0}},
            SDL_Vertex{{20.1f, 20.2f}, {90, 90, 0, 250}, {0, 0}}, SDL_Vertex{{90.8f, 24.6f}, {90, 90, 0, 250}, {0, 0}},
            SDL_Vertex{{21.3f, 21.9f}, {90, 90, 0, 250}, {0, 0}},
            SDL_Vertex{{30.0f, 80.0f}, {90, 90, 0, 250}, {0, 0}}, SDL_Vertex{{60.0f, 80.0f}, {90, 90, 0, 250}, {0, 0}},
            SDL_Vertex{{90.0f, 80.0f}, {90, 90, 0, 250}, {0, 0}},
        });
        const auto added = RingStrip(70.1f + grow, 60.8f, 5.0f, 21.0f, 16, shaded({120, 255, 90, 255}));
        // Upright rectangles of two triangles over four corners, which SDL fills as rectangles, between
        // slanted triangles of the same list.
        const std::vector<SDL_Vertex> quad = {
            SDL_Vertex{{10.4f, 85.2f}, {200, 40, 90, 140}, {0, 0}}, SDL_Vertex{{47.9f, 85.2f}, {200, 40, 90, 140}, {0, 0}},
            SDL_Vertex{{47.9f, 96.6f}, {200, 40, 90, 140}, {0, 0}}, SDL_Vertex{{10.4f, 96.6f}, {200, 40, 90, 140}, {0, 0}},
            SDL_Vertex{{52.5f, 84.1f + grow}, {255, 255, 0, 255}, {0, 0}},
            SDL_Vertex{{70.5f, 84.1f + grow}, {255, 255, 0, 255}, {0, 0}},
            SDL_Vertex{{70.5f, 99.3f}, {255, 255, 0, 255}, {0, 0}}, SDL_Vertex{{52.5f, 99.3f}, {255, 255, 0, 255}, {0, 0}},
        };
        const std::vector<int> shared = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        for (int i = 0; i < 2; ++i) {
            layers[i][0]->corners = alpha;
            layers[i][0]->quad = quad;
            layers[i][0]->shared = shared;
            layers[i][1]->corners = added;
            layers[i][1]->quad = quad;
            layers[i][1]->shared = {4, 5, 6, 4, 6, 7};
        }
        cached.Render();
        plain.Render();
        EXPECT_TRUE(SamePixels(cached, plain));
    }
    // The triangles were on the picture at all.
    const auto withTriangles = cached.Pixels();
    for (auto& layer : layers[0]) {
        layer->corners.clear();
        layer->shared.clear();
    }
    cached.Render();
    EXPECT_NE(cached.Pixels(), withTriangles);
}

// An interface over a world sprite, on a scaler-less canvas (one unit a pixel): a translucent and an
// opaque flat colour, a stretched picture mirrored, and a masked panel whose children (a picture, a tinted picture
// button) reach past its edges.
struct Interface {
    std::shared_ptr<Platform::Image> shade;
    std::shared_ptr<Platform::Image> mirrored;
    std::shared_ptr<Platform::Button> button;
    std::shared_ptr<Platform::RectTransform> panel;

    static std::shared_ptr<Platform::GameObject> Element(const std::shared_ptr<Platform::GameObject>& parent,
                                                         Platform::Vec2 anchor, Platform::Vec2 size) {
        auto node = parent->CreateChild("Element");
        auto rect = node->AddComponent<Platform::RectTransform>();
        rect->SetAnchor(anchor);
        rect->SetSizeDelta(size);
        return node;
    }
    static Platform::SpriteRef Picture(TextureRef texture) {
        const Platform::PixelRect rect{0.0f, 0.0f, static_cast<float>(texture->Width()),
                                       static_cast<float>(texture->Height())};
        return Platform::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f}, 100.0f);
    }

    explicit Interface(RenderHarness& h) {
        h.camera->SetClearColor({0.1f, 0.2f, 0.3f, 1.0f});
        h.AddSprite("Backdrop", Gradient(16, {1.0f, 0.6f, 0.3f, 1.0f}), 0.2f, {0, 0, 5})->SetSortingOrder(-1);
        auto canvas = h.Scene().CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        shade = Element(canvas, {0.5f, 0.5f}, {90.3f, 30.6f})->AddComponent<Platform::Image>();
        shade->SetColor({0.0f, 0.0f, 0.0f, 0.45f});
        auto bar = Element(canvas, {0.5f, 0.95f}, {120.0f, 12.7f})->AddComponent<Platform::Image>();
        bar->SetColor({0.05f, 0.1f, 0.2f, 1.0f});
        auto flipped = Element(canvas, {0.3f, 0.8f}, {57.4f, 41.2f});
        flipped->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
        mirrored = flipped->AddComponent<Platform::Image>();
        mirrored->SetSprite(Picture(Gradient(12, {0.9f, 0.9f, 0.2f, 1.0f})));
        auto masked = Element(canvas, {0.6f, 0.3f}, {50.0f, 30.0f});
        masked->AddComponent<Platform::RectMask>();
        panel = masked->GetComponent<Platform::RectTransform>();
        auto inside = Element(masked, {0.2f, 0.5f}, {40.5f, 44.0f})->AddComponent<Platform::Image>();
        inside->SetSprite(Picture(SoftDisc(20)));
        button = Element(masked, {0.9f, 0.4f}, {30.0f, 25.0f})->AddComponent<Platform::Button>();
        button->SetSprite(Picture(SoftDisc(16)));
        button->SetColor({1.0f, 0.5f, 0.8f, 0.9f});
    }
};

TEST(RenderCache, InterfaceDrawsAreRecordedSoAStillScreenIsNotDrawnAgain) {
    RenderHarness cached(120, 160);
    RenderHarness plain(120, 160);
    plain.engine->GetGraphics().SetCaching(false);
    Interface ui[2] = {Interface(cached), Interface(plain)};
    struct Case {
        std::string name;
        std::function<void(Interface&)> change;
        bool skipped;
    };
    const auto none = [](Interface&) {};
    const std::vector<Case> cases = {
        {"first picture", none, false},
        {"nothing changes", none, true},
        {"the flat colour fades", [](Interface& u) { u.shade->SetColor({0.2f, 0.0f, 0.0f, 0.7f}); }, false},
        {"the mirrored picture is tinted", [](Interface& u) { u.mirrored->SetColor({1.0f, 0.4f, 1.0f, 0.8f}); }, false},
        {"the mask moves over its children",
         [](Interface& u) { u.panel->SetAnchoredPosition({-6.3f, 4.1f}); }, false},
        {"the button is pressed darker", [](Interface& u) { u.button->SetColor({0.6f, 0.3f, 0.5f, 1.0f}); }, false},
        {"still again", none, true},
    };
    const auto& layer = cached.engine->GetGraphics().Layer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Interface& u : ui) c.change(u);
        const auto skips = layer.Skips();
        cached.Render();
        plain.Render();
        EXPECT_TRUE(SamePixels(cached, plain));
        EXPECT_EQ(layer.Skips() - skips, c.skipped ? 1 : 0);
    }
}

}  // namespace
}  // namespace Match3::Testing
