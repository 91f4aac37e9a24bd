// A headless engine with a camera for the board view tests: a grid view on its own object, a clean
// registry and bus, a resource store of the caller's choice, fixed 1/60 s steps.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Grid/View/GridView.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/Tween/TweenManager.h"
#include "Pools/TilePool.h"
#include "Support/RenderHarness.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {

class BoardViewHarness : public RenderHarness {
public:
    static constexpr float Tick = Platform::FixedStep;

    explicit BoardViewHarness(int width = 500, int height = 1000, float halfHeight = 5.0f)
        : RenderHarness(width, height, halfHeight) {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
        UseBuiltResources();
    }
    ~BoardViewHarness() {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
        Platform::ResourceStore::SetCurrent(nullptr);
    }
    BoardViewHarness(const BoardViewHarness&) = delete;
    BoardViewHarness& operator=(const BoardViewHarness&) = delete;

    // The pictures the build rasterised (every sheet present).
    static void UseBuiltResources() {
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    }
    // A resource folder holding only the named pictures ("Mendrel/Tiles"), copied from the build's.
    static void UseResourcesWith(const TempDir& dir, std::initializer_list<std::string> pictures) {
        for (const auto& picture : pictures) {
            const auto to = dir.Path() / (picture + ".png");
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(std::filesystem::path(MENDREL_BUILD_RESOURCES) / (picture + ".png"), to,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(dir.Path()));
    }

    std::shared_ptr<Grid::GridView> AddGridView(Grid::TileTemplateRef tileTemplate = nullptr) {
        auto view = Scene().CreateObject("Board")->AddComponent<Grid::GridView>();
        view->SetTileTemplate(std::move(tileTemplate));
        return view;
    }

    // A tile pool on its own object; it registers itself.
    std::shared_ptr<Pools::TilePool> AddTilePool(Grid::TileTemplateRef tileTemplate = nullptr) {
        auto object = Scene().CreateObject("TilePool");
        auto pool = object->AddComponent<Pools::TilePool>();
        pool->SetTemplate(std::move(tileTemplate));
        return pool;
    }

    Platform::TweenManager& Tweens() { return engine->Tweens(); }
    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) engine->Step(Tick);
    }
    // Steps until nothing animates, at most maxTicks; returns the ticks taken.
    int StepUntilSettled(int maxTicks = 600) {
        int ticks = 0;
        while (Tweens().ActiveCount() > 0 && ticks < maxTicks) {
            Step();
            ++ticks;
        }
        return ticks;
    }
};

}  // namespace Match3::Testing
