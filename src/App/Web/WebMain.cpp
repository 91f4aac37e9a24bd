// Entry point of the browser build. The data folder lives in the page's IndexedDB (mounted at
// /data and read in before the game starts); the browser's animation frame drives one engine
// frame at a time; a hidden tab sends the game to the background (paused, its data saved) and a
// visible one brings it back. The game's server is the page's own origin.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "App/Application.h"
#include "App/CommandLine.h"
#include "App/Web/PageKeyboard.h"
#include "App/Web/PageStatus.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Storage/InstanceLock.h"
#include "Platform/Storage/PersistentFiles.h"
#include "Platform/Storage/PreferenceStore.h"

namespace {

using Match3::Platform::Engine;

constexpr const char* DataFolder = "/data";
constexpr unsigned StatusEveryFrames = 4;

// The one game of the page; the browser's loop calls Frame() with no state of its own.
struct WebGame {
    std::unique_ptr<Match3::Platform::InstanceLock> lock;  // the data folder's, for the page's life
    std::unique_ptr<Engine> engine;
    double lastMs = 0.0;
    bool failed = false;
    bool drawn = false;
    std::string status;  // what the page was last told (PageStatus.h)
    unsigned frames = 0;
    Match3::App::PageKeyboard keyboard;
};

WebGame& Game() {
    static WebGame game;
    return game;
}

EM_JS(char*, mendrel_page_origin, (), {
    const size = lengthBytesUTF8(location.origin) + 1;
    const out = _malloc(size);
    stringToUTF8(location.origin, out, size);
    return out;
});
EM_JS(int, mendrel_files_ready, (), { return Module.mendrelFilesReady ? 1 : 0; });
EM_JS(int, mendrel_viewport_width, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, mendrel_viewport_height, (), { return Math.max(1, Math.round(window.innerHeight)); });
EM_JS(void, mendrel_mark, (const char* name), {
    const text = UTF8ToString(name);
    if (typeof performance !== "undefined" && performance.mark) performance.mark(text);
    if (Module.onMendrelEvent) Module.onMendrelEvent(text);
});

// Unsaved preferences are written, and the data folder (the log too) copied to IndexedDB.
void SaveData() {
    auto& store = Match3::Platform::PreferenceStore::Current();
    if (store.HasUnsavedChanges()) store.Flush();
    Match3::Platform::PersistFiles();
}

bool Start() {
    Match3::App::CommandLine options;
    options.dataDir = DataFolder;
    options.width = mendrel_viewport_width();
    options.height = mendrel_viewport_height();
    Game().lock = Match3::App::InitialiseProcess(options);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Match3::Platform::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    auto engine = std::make_unique<Engine>(Match3::Platform::EngineOptions{
        .headless = false, .width = options.width, .height = options.height, .title = "Mendrel Match"});
    Match3::App::InstallGame(*engine, options);
    engine->Boot(options.scene);
    Game().engine = std::move(engine);
    Game().lastMs = emscripten_get_now();
    return true;
}

void Frame() {
    WebGame& game = Game();
    if (game.failed) return;
    if (!game.engine) {
        if (!mendrel_files_ready()) return;
        try {
            if (!Start()) game.failed = true;
        } catch (const std::exception& error) {
            Match3::Platform::Log::Error(std::string("The game could not start: ") + error.what());
            game.failed = true;
        }
        if (game.failed) {
            emscripten_cancel_main_loop();
            mendrel_mark("mendrel-failed");
        }
        return;
    }
    Engine& engine = *game.engine;
    const double now = emscripten_get_now();
    // A long pause between frames (a stalled tab) must not become one giant step.
    const float delta = std::min(0.1f, static_cast<float>((now - game.lastMs) / 1000.0));
    game.lastMs = now;
    engine.PumpEvents();
    game.keyboard.Frame(engine.GetInput());
    engine.Step(delta);
    // A few times a second is enough for the page, and spares the frame a move search.
    if (++game.frames % StatusEveryFrames == 0) Match3::App::PublishPageStatus(engine, game.status);
    if (!game.drawn) {
        game.drawn = true;
        mendrel_mark("mendrel-first-frame");
    }
}

}  // namespace

// Called by the page when the tab is hidden (1) or shown again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void mendrel_visibility(int hidden) {
    if (!Game().engine) return;
    SDL_Event event{};
    event.type = hidden != 0 ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&event);
    if (hidden != 0) {
        // A hidden tab may get no further frames: the pause happens and the data is saved now.
        Frame();
        SaveData();
    }
}

int main() {
    EM_ASM({
        FS.mkdir("/data");
        FS.mount(IDBFS, {}, "/data");
        FS.syncfs(true, function(error) {
            if (error) console.warn("[Storage] The saved data could not be read: " + error);
            Module.mendrelFilesReady = true;
        });
        document.addEventListener("visibilitychange", function() { Module._mendrel_visibility(document.hidden ? 1 : 0); });
        window.addEventListener("pagehide", function() { Module._mendrel_visibility(1); });
    });
    // The account API answers on the page's own origin.
    const std::unique_ptr<char, decltype(&std::free)> origin(mendrel_page_origin(), &std::free);
    setenv("MENDREL_SERVER_URL", origin.get(), 1);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
