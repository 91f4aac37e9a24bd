// The game binary's set-up and run loop (windowed or headless).
#include "App/Application.h"
#include "App/InputScript.h"
#include "App/StartupHooks.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "Grid/CellTypeParser.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Diagnostics/Errors.h"
#include "Platform/Storage/CredentialStore.h"
#include "Platform/Storage/InstanceLock.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/ProcessSignals.h"
#include "Platform/System/Random.h"
#include "Scenes/GameScenes.h"

namespace Match3::App {

// Carries one command line through a whole process: folder lock, log and stores first, then SDL,
// then an engine with its scenes and hooks, then either a counted run of fixed steps or the
// engine's own loop. RunGame calls the other functions in that order. They share the process-wide
// current stores, set before an engine exists, and the returned lock, which the caller keeps
// alive. Refused input and a taken folder leave as exceptions, other failures here as exit code 1.
std::unique_ptr<Platform::InstanceLock> InitialiseProcess(const CommandLine& options) {
    // A data folder of "/data" gives "/data/prefs.json"; its parent path then also places the
    // lock, the log and the credential file.
    const std::filesystem::path prefsFile = options.dataDir.empty()
                                                ? Platform::PreferenceStore::DefaultFile()
                                                : std::filesystem::path(options.dataDir) / "prefs.json";
    std::error_code ignored;
    std::filesystem::create_directories(prefsFile.parent_path(), ignored);
    // Two processes on one folder would each overwrite what the other saved.
    auto lock = std::make_unique<Platform::InstanceLock>(prefsFile.parent_path());
    // Tested before the log and stores are opened, so the files of the process holding the folder
    // stay untouched.
    if (lock->GetState() == Platform::InstanceLock::State::Taken) {
        throw Platform::AlreadyRunningError("Mendrel Match is already running on the data folder " +
                                            prefsFile.parent_path().string() + "; close it first");
    }
    Platform::Log::SetFile((prefsFile.parent_path() / "mendrel.log").string());
    // Unlike Taken, this only warns and the game goes on. It comes after SetFile so that the
    // warning is logged to the file just chosen.
    if (lock->GetState() == Platform::InstanceLock::State::Unusable) {
        Platform::Log::Warning("[Application] The data folder's lock file " + lock->File().string() +
                               " cannot be used (" + lock->Problem() + "); a second game could run on it.");
    }
    Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(prefsFile));
    // The account token: the secret service, else a private file beside the preferences.
    Platform::CredentialStore::SetCurrent(std::make_shared<Platform::CredentialStore>(
        prefsFile.parent_path() / Platform::CredentialStore::FileName));
    Platform::ResourceStore::SetCurrent(
        std::make_shared<Platform::ResourceStore>(Platform::ResourceStore::DefaultRoot()));
    // Tests for presence, not value, so a seed of 0 counts as given.
    if (options.seed) {
        Platform::Random::SetProcessSeed(*options.seed);
    }
    return lock;
}

void InstallGame(Platform::Engine& engine, const CommandLine& options) {
    // Without a level option the scene gets 0, so 0 stands for "no override".
    Scenes::RegisterGameScenes(engine, Scenes::LevelSceneConfig{.debugLevelOverride = options.level.value_or(0),
                                                                .boardView = Scenes::LevelBoardView::Animated});
    InstallStartupHooks(engine);
}

namespace {

// Runs the headless frames, feeding the script and writing the pictures asked for; false when a
// picture could not be written.
bool RunHeadless(Platform::Engine& engine, const CommandLine& options, std::optional<InputScript>& script) {
    bool ok = true;
    // Headless engines do not draw each frame, so the picture is rendered on demand. A failed save
    // is remembered but does not stop the run.
    const auto shoot = [&engine, &ok](const std::string& file) {
        engine.RenderNow();
        if (!engine.GetGraphics().SaveScreenshot(file)) ok = false;
    };
    auto nextShot = options.screenshotAt.begin();
    // A quit request or stop signal ends the run early: pictures due later are skipped without
    // counting as failures, while the final one is still written.
    for (int frame = 0; frame < options.frames && !engine.QuitRequested() && !Platform::ProcessSignals::StopRequested();
         ++frame) {
        // Fed before the step, so an event written for frame 0 already acts in the first step.
        if (script) script->Feed(frame, engine.GetInput(), engine.GetGraphics().Height());
        engine.Step(Platform::FixedStep);
        // After the step with index 59, 60 frames have run and the picture for 60 is due. The
        // inner loop takes repeated entries too; it relies on ascending order, since an entry
        // already passed would hold up those behind it.
        for (; nextShot != options.screenshotAt.end() && *nextShot == frame + 1; ++nextShot) {
            shoot(ScreenshotAtPath(options, frame + 1));
        }
    }
    if (!options.screenshot.empty()) shoot(options.screenshot);
    return ok;
}

}  // namespace

int RunGame(const CommandLine& given) {
    CommandLine options = given;
    // The script is read before anything starts, so a bad one stops the run with its line named.
    std::optional<InputScript> script;
    if (!options.script.empty()) {
        script = InputScript::Load(options.script);
        // Frames count from 0: a last event at 120 needs 121 frames, and an empty script (-1)
        // needs none.
        const int needed = script->LastFrame() + 1;
        if (options.framesGiven && needed > options.frames) {
            throw std::invalid_argument("the input script's last event is at frame " +
                                        std::to_string(script->LastFrame()) + " but the run has only " +
                                        std::to_string(options.frames) + " frames");
        }
        // Leaves 60 frames for the last event to play out: 121 needed gives 181, unless the
        // default is already larger.
        if (!options.framesGiven) options.frames = std::max(options.frames, needed + 60);
    }
    // Held until RunGame returns, so it also covers the last flush below.
    const auto lock = InitialiseProcess(options);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Platform::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        // The enclosing block destroys the engine before SDL_Quit, while SDL is still up.
        Platform::Engine engine(Platform::EngineOptions{.headless = options.headless,
                                                        .width = options.width,
                                                        .height = options.height,
                                                        .title = "Mendrel Match",
                                                        .renderEveryFrame = !options.headless});
        InstallGame(engine, options);
        engine.Boot(options.scene);
        if (options.headless) {
            if (!RunHeadless(engine, options, script)) code = 1;
        } else {
            code = engine.Run();
        }
    }
    SDL_Quit();
    // Values a refused write left in memory get one more try on the way out.
    auto& store = Platform::PreferenceStore::Current();
    if (store.HasUnsavedChanges()) store.Flush();
    return code;
}

}  // namespace Match3::App
