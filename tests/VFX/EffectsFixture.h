// A headless level for the effects: a grid view double whose tiles are scene components with a sprite
// renderer beside them (as the real tiles are), a model, and stepping on a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "Core/BoardView.h"
#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ServiceLocator.h"
#include "Grid/GridModel.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/TweenManager.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {

// Gives effect tests a board they can control: tiles stand only where a test places them, board
// animations do nothing, and time moves in steps of 0.01 s. A test places tiles through the view,
// announces the level so that listeners receive the model and view, then runs the clock and
// inspects the tiles. The event bus and the service locator are shared between tests, so the
// fixture clears both before and after each one.
class StubTile : public Platform::Component, public Core::ITileView {
public:
    void UpdateVisual(const Grid::Cell&) override {}
    void AnimateCreation() override {}
    void AnimateLand() override {}
};

// GridToWorld = (col, row, 0) x cell size; tiles only where PlaceTile put one.
class StubGridView : public Core::IGridView {
public:
    explicit StubGridView(Platform::Scene& scene, float cellSize = 1.0f) : _scene(scene), _cellSize(cellSize) {}

    // Registers the tile in the map so that GetTileView finds it. A second call for the same cell
    // replaces the map entry but does not destroy the earlier object.
    std::shared_ptr<StubTile> PlaceTile(int row, int col, Platform::Color colour) {
        auto object = _scene.CreateObject("Tile");
        object->GetTransform().SetPosition(GridToWorld(row, col));
        auto renderer = object->AddComponent<Platform::SpriteRenderer>();
        renderer->SetColor(colour);
        auto tile = object->AddComponent<StubTile>();
        _tiles[{row, col}] = tile;
        return tile;
    }

    void BuildView(const Grid::GridModel&) override {}
    Platform::Vec3 GridToWorld(int row, int col) const override {
        // The column gives x and the row gives y: row 2, column 3 with cell size 1 is (3, 2, 0).
        return {_cellSize * static_cast<float>(col), _cellSize * static_cast<float>(row), 0.0f};
    }
    std::shared_ptr<Core::ITileView> GetTileView(int row, int col) const override {
        auto it = _tiles.find({row, col});
        // A cell without a tile answers null, which lets tests cover effects on empty cells.
        return it == _tiles.end() ? nullptr : it->second;
    }
    Core::ViewTween AnimateSwap(Grid::CellPos, Grid::CellPos) override { return nullptr; }
    void AnimateInvalidSwap(Grid::CellPos, Grid::CellPos, std::function<void()> onComplete) override {
        // Completes inside the call, without waiting for a step.
        if (onComplete) onComplete();
    }
    Core::ViewTween MoveTileView(int, int, int, int) override { return nullptr; }
    Core::ViewTween SpawnTileAt(int, int, const Grid::Cell&, Platform::Vec3) override { return nullptr; }
    void MergeCell(int, int, Platform::Vec3) override {}
    void ClearCell(int, int) override {}

private:
    Platform::Scene& _scene;
    float _cellSize;
    std::map<std::pair<int, int>, std::shared_ptr<StubTile>> _tiles;
};

class BoardEffectsFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, as the model has no 9 x 9 size
    // until then.
    void SetUp() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
        model->Resize(9, 9);
    }
    void TearDown() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
    }

    Platform::Scene& Scene() { return engine.ActiveScene(); }
    void AnnounceLevel() { Core::EventBus::Publish(Core::LevelReadyEvent{model, view, Grid::LevelData{}}); }
    // Steps the clock by whole hundredths of a second.
    void Run(float seconds) {
        // The cast truncates, so adding a half rounds to the nearest step: a product just under 69
        // still gives 69 steps, not 68.
        const int steps = static_cast<int>(seconds * 100.0f + 0.5f);
        for (int i = 0; i < steps; ++i) engine.Step(0.01f);
    }

    LogCapture log;
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};
    std::shared_ptr<Grid::GridModel> model = std::make_shared<Grid::GridModel>();
    // Must stay below the engine: members are initialised in declaration order, and this one needs
    // the engine's active scene.
    std::shared_ptr<StubGridView> view = std::make_shared<StubGridView>(engine.ActiveScene());
};

}  // namespace Match3::Testing
