// Scene switching by name.
#include "Core/TransitionManager.h"

#include "Platform/Engine/Engine.h"

namespace Match3::Core {

// Each method fixes the scene name itself, so callers pick a scene without handling name strings.
void TransitionManager::LoadLevelScene(Platform::Engine& engine) { engine.LoadScene(LevelSceneName); }

void TransitionManager::LoadMainScene(Platform::Engine& engine) { engine.LoadScene(MainSceneName); }

}  // namespace Match3::Core
