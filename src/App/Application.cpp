// The game binary's set-up and run loop (windowed or headless).
#include "App/Application.h"
#include "App/StartupHooks.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "Grid/CellTypeParser.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/Random.h"
#include "Scenes/GameScenes.h"

namespace Match3::App {

void InitialiseProcess(const CommandLine& options) {
    const std::filesystem::path prefsFile = options.dataDir.empty()
                                                ? Platform::PreferenceStore::DefaultFile()
                                                : std::filesystem::path(options.dataDir) / "prefs.json";
    std::error_code ignored;
    std::filesystem::create_directories(prefsFile.parent_path(), ignored);
    Platform::Log::SetFile((prefsFile.parent_path() / "mendrel.log").string());
    Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(prefsFile));
    Platform::ResourceStore::SetCurrent(
        std::make_shared<Platform::ResourceStore>(Platform::ResourceStore::DefaultRoot()));
    if (options.seed) {
        Grid::CellTypeParser::Seed(*options.seed);
        Platform::Random::SetProcessSeed(*options.seed);
    }
}

void InstallGame(Platform::Engine& engine, const CommandLine& options) {
    Scenes::RegisterGameScenes(engine, Scenes::LevelSceneConfig{.debugLevelOverride = options.level.value_or(0)});
    InstallStartupHooks(engine);
}

int RunGame(const CommandLine& options) {
    InitialiseProcess(options);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Platform::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        Platform::Engine engine(Platform::EngineOptions{.headless = options.headless,
                                                        .width = options.width,
                                                        .height = options.height,
                                                        .title = "Mendrel Match",
                                                        .renderEveryFrame = !options.headless});
        InstallGame(engine, options);
        engine.Boot(options.scene);
        if (options.headless) {
            constexpr float FixedStep = 1.0f / 60.0f;
            for (int frame = 0; frame < options.frames && !engine.QuitRequested(); ++frame) engine.Step(FixedStep);
            if (!options.screenshot.empty()) {
                engine.RenderNow();
                if (!engine.GetGraphics().SaveScreenshot(options.screenshot)) code = 1;
            }
        } else {
            code = engine.Run();
        }
    }
    SDL_Quit();
    return code;
}

}  // namespace Match3::App
