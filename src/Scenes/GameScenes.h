// The game's scenes, built by code: what an editor's scene files would hold.
#pragma once

namespace Match3::Platform {
class Engine;
class Scene;
}  // namespace Match3::Platform

namespace Match3::Scenes {

void BuildMainScene(Platform::Scene& scene);
void BuildLevelScene(Platform::Scene& scene);

// Registers "MainScene" and "LevelScene" with the engine.
void RegisterGameScenes(Platform::Engine& engine);

}  // namespace Match3::Scenes
