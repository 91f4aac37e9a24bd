// Frame cost of the home screen: the game's main scene with the shell over the estate (harbour with
// all six garden details, breathing and swaying) at 540 x 960 and 1080 x 1920, headless in fixed 1/60 s
// steps.
// Update (Engine::Step with drawing off) and the software render (RenderNow) are timed apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "Data/MendrelRewards.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Scenes/GameScenes.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/MendrelPresentation.h"

namespace {

using namespace Match3;

constexpr float FixedStep = Platform::FixedStep;

std::unique_ptr<Platform::Engine> HomeScreen(int width, int height) {
    Platform::Log::SetEchoToStderr(false);
    Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(""));
    Platform::PreferenceStore::Current().SetInt(Data::MendrelRewards::RenovationsKey, 6);
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    auto engine = std::make_unique<Platform::Engine>(
        Platform::EngineOptions{.headless = true, .width = width, .height = height, .renderEveryFrame = false});
    Scenes::RegisterGameScenes(*engine);
    engine->AddStartupHook([](Platform::Engine& booted) {
        UI::CanvasPointerTargets::Install(booted);
        UI::MendrelPresentation::Boot(booted);
    });
    engine->Boot("MainScene");
    for (int i = 0; i < 60; ++i) engine->Step(FixedStep);  // built, details popped in
    return engine;
}

void BM_HomeScreenUpdate(benchmark::State& state) {
    auto engine = HomeScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) engine->Step(FixedStep);
}

void BM_HomeScreenRender(benchmark::State& state) {
    auto engine = HomeScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        engine->Step(FixedStep);
        engine->RenderNow();
    }
}

}  // namespace

BENCHMARK(BM_HomeScreenUpdate)->Args({540, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeScreenRender)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
