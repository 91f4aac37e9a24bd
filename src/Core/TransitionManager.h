// Switches between the game's two scenes.
#pragma once

namespace Match3::Platform {
class Engine;
}

namespace Match3::Core {

class TransitionManager {
public:
    static constexpr const char* MainSceneName = "MainScene";
    static constexpr const char* LevelSceneName = "LevelScene";

    // Replace the current scene at the end of the frame.
    static void LoadLevelScene(Platform::Engine& engine);
    static void LoadMainScene(Platform::Engine& engine);
};

}  // namespace Match3::Core
