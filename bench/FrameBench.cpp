// Frame cost with 2,000 sprites, each moved or scaled by a looping tween: the engine's update
// (components, tweens, destruction) and the headless software render, timed separately.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Tween/TweenManager.h"

namespace {

using namespace Match3;

constexpr int SpriteCount = 2000;
constexpr float Step = Platform::FixedStep;

// A round 64 x 64 cube-sized picture shared by every sprite, as tiles share their sheet.
Platform::TextureRef TilePicture() {
    auto texture = Platform::Texture::Create(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) - 31.5f) / 31.5f;
            const float dy = (static_cast<float>(y) - 31.5f) / 31.5f;
            if (dx * dx + dy * dy <= 1.0f) texture->SetPixel(x, y, {0.9f, 0.3f + 0.4f * dy * dy, 0.35f, 1.0f});
        }
    }
    return texture;
}

// An engine whose scene holds a camera and SpriteCount tweened sprites spread over the view.
std::unique_ptr<Platform::Engine> MakeScene(int width, int height) {
    Platform::Log::SetEchoToStderr(false);
    Platform::EngineOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.renderEveryFrame = false;
    auto engine = std::make_unique<Platform::Engine>(options);
    auto& scene = engine->ActiveScene();
    auto cameraObject = scene.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Platform::Camera>()->SetClearColor({0.05f, 0.1f, 0.2f, 1});

    const auto sprite = Platform::Sprite::Whole(TilePicture(), 100.0f);
    auto& tweens = engine->Tweens();
    for (int i = 0; i < SpriteCount; ++i) {
        auto object = scene.CreateObject("Tile");
        // A fixed scatter over the 5.6 x 10 world units a portrait camera of half-height 5 shows.
        const float x = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * 5.0f - 2.5f;
        const float y = std::fmod(static_cast<float>(i) * 0.414214f, 1.0f) * 9.0f - 4.5f;
        object->GetTransform().SetPosition({x, y, 0});
        auto renderer = object->AddComponent<Platform::SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(i % 7);
        if (i % 2 == 0) {
            tweens.Move(object, {x, y - 1.0f, 0}, 0.8f)->SetLoops(-1, Platform::LoopType::Yoyo);
        } else {
            tweens.Scale(object, 1.3f, 0.5f)->SetLoops(-1, Platform::LoopType::Yoyo);
        }
    }
    engine->Step(Step);  // start everything
    return engine;
}

void BM_FrameUpdate(benchmark::State& state) {
    auto engine = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) engine->Step(Step);
    state.counters["sprites"] = SpriteCount;
}

void BM_FrameRender(benchmark::State& state) {
    auto engine = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // Tweens move on between frames without being timed, so every render draws a new picture.
        state.PauseTiming();
        engine->Step(Step);
        state.ResumeTiming();
        engine->RenderNow();
        // The software renderer queues commands; reading a pixel back makes it finish the frame.
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(engine->GetGraphics().Renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["sprites"] = SpriteCount;
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameRender)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
