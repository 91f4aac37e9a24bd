// The level scene. GameBootstrapper comes first so its reset runs before any other component subscribes.
#include "Core/GameBootstrapper.h"
#include "Platform/Scene/Scene.h"
#include "Scenes/GameScenes.h"

namespace Match3::Scenes {

void BuildLevelScene(Platform::Scene& scene) {
    scene.CreateObject("GameBootstrapper")->AddComponent<Core::GameBootstrapper>();
    scene.CreateObject("Main Camera");
}

}  // namespace Match3::Scenes
