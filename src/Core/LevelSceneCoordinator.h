// Starts a level when the level scene starts: loads the level file, builds the board and its view,
// registers both as services and announces the level with LevelReadyEvent.
#pragma once

#include <memory>

#include "Core/BoardView.h"
#include "Grid/GridModel.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class Engine;
}

namespace Match3::Core {

class LevelSceneCoordinator : public Platform::Component {
public:
    // Scene configuration: the scene's grid view, and a level number above 0 that replaces the saved one.
    void SetGridView(std::weak_ptr<IGridView> view) { _gridView = std::move(view); }
    void SetDebugLevelOverride(int level) { _debugLevelOverride = level; }
    int DebugLevelOverride() const { return _debugLevelOverride; }
    // The number of the level this scene plays: the override when set, else the saved level.
    int LevelNumber() const;
    // The level number of the first live coordinator of `engine`'s scene, else the saved level.
    static int PlayedLevel(const Platform::Engine& engine);

    // The board of the running level; null until it is built.
    const std::shared_ptr<Grid::GridModel>& Model() const { return _model; }

protected:
    // Runs once every component of the scene is enabled, so every subscriber is in place. Errors from
    // loading and building propagate: nothing is registered or announced then.
    void Start() override;

private:
    std::weak_ptr<IGridView> _gridView;
    int _debugLevelOverride = 0;
    // The scene owns its board through this component; the registry only refers to it.
    std::shared_ptr<Grid::GridModel> _model;
};

}  // namespace Match3::Core
