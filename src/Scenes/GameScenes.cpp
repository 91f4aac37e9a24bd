// Scene registration by name.
#include "Scenes/GameScenes.h"

#include "Core/TransitionManager.h"
#include "Platform/Engine/Engine.h"

namespace Match3::Scenes {

// Ties each scene name to its builder. The lambda copies `level`, which may be a default-argument
// temporary that is gone before the scene is built.
void RegisterGameScenes(Platform::Engine& engine, const LevelSceneConfig& level) {
    engine.RegisterScene(Core::TransitionManager::MainSceneName, BuildMainScene);
    engine.RegisterScene(Core::TransitionManager::LevelSceneName,
                         [level](Platform::Scene& scene) { BuildLevelScene(scene, level); });
}

}  // namespace Match3::Scenes
