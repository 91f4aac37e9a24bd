// What runs once when the application starts, before its first scene has finished loading.
#pragma once

namespace Match3::Platform {
class Engine;
}

namespace Match3::App {

// Registers the game's start-up hooks on the engine; they run when the engine boots.
void InstallStartupHooks(Platform::Engine& engine);

}  // namespace Match3::App
