// The game's scenes, built by code: what an editor's scene files would hold.
#pragma once

namespace Match3::Platform {
class Engine;
class Scene;
}  // namespace Match3::Platform

namespace Match3::Scenes {

// The board's picture in the level scene: the animated grid view with its tiles, pool and swipe input
// (the game), or the zero-time view that draws nothing and completes every animation at once
// (turn-engine tests, tools).
enum class LevelBoardView { ZeroTime, Animated };

// Scene data of the level scene that a run can set (the command line's --level).
struct LevelSceneConfig {
    // Above 0: the level played regardless of the saved progress.
    int debugLevelOverride = 0;
    LevelBoardView boardView = LevelBoardView::ZeroTime;
};

void BuildMainScene(Platform::Scene& scene);
void BuildLevelScene(Platform::Scene& scene, const LevelSceneConfig& config = {});

// Registers "MainScene" and "LevelScene" with the engine.
void RegisterGameScenes(Platform::Engine& engine, const LevelSceneConfig& level = {});

}  // namespace Match3::Scenes
