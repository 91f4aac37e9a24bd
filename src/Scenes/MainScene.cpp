// The main scene: camera and home-screen backdrop; the shell builds its menus on top.
#include "Platform/Scene/Scene.h"
#include "Scenes/GameScenes.h"

namespace Match3::Scenes {

void BuildMainScene(Platform::Scene& scene) {
    scene.CreateObject("Main Camera");
}

}  // namespace Match3::Scenes
