// Scene loading, hooks, the frame step and the window loop.
#include "Platform/Engine/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Engine/Guard.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Render/Graphics.h"
#include "Platform/System/ProcessSignals.h"
#include "Platform/Tween/TweenManager.h"
#include "Platform/Window/EventPump.h"
#include "Platform/Window/Window.h"

namespace Match3::Platform {
namespace {

// Depth first, each parent ahead of its children. The list holds shared pointers, so the members
// stay alive while the caller moves them between scenes.
void CollectSubtree(const std::shared_ptr<GameObject>& object, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(object);
    for (const auto& child : object->GetTransform().Children()) CollectSubtree(child, out);
}

}  // namespace

// Members are built in declaration order, so the scenes, which receive this engine, come after the
// tweens, graphics, audio and HTTP client. The unnamed active scene lets _active be dereferenced
// before Boot. An explicit audio choice wins over the headless default.
Engine::Engine(EngineOptions options)
    : _options(std::move(options)),
      _tweens(std::make_unique<TweenManager>()),
      _graphics(std::make_unique<Graphics>(_options)),
      _audio(std::make_unique<AudioMixer>(
          _options.audio.value_or(_options.headless ? AudioOutput::None : AudioOutput::Device))),
      _http(std::make_unique<Net::HttpClient>()),
      _persistent(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      _active(std::make_unique<Scene>(*this, "")) {}

Engine::~Engine() {
    // Components see OnDisable/OnDestroy while the engine's facilities still exist.
    _active->DestroyEverything();
    _persistent->DestroyEverything();
    // Both scenes are emptied before either is freed, so a callback running during the teardown
    // still finds both scene pointers valid.
    _active.reset();
    _persistent.reset();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { _builders[name] = std::move(builder); }

void Engine::AddStartupHook(std::function<void(Engine&)> hook) { _startupHooks.push_back(std::move(hook)); }

void Engine::AddSceneLoadedHook(SceneHook hook) { _sceneLoadedHooks.push_back(std::move(hook)); }

void Engine::Boot(const std::string& firstScene) {
    // Checked ahead of the hooks: an unknown name throws with _startupHooksRan still false, so a
    // later Boot runs them. A scene that only a start-up hook would register is therefore refused
    // here on the first call.
    if (!HasScene(firstScene)) throw std::invalid_argument("Unknown scene: " + firstScene);
    if (!_startupHooksRan) {
        // Set before the loop, so a hook that calls Boot itself does not start the hooks again.
        _startupHooksRan = true;
        for (const auto& hook : _startupHooks) Guarded("Start-up hook", [&] { hook(*this); });
    }
    SwitchScene(firstScene);
}

// Only records the name; Step makes the switch. An unknown name throws here, at the caller, and a
// second request in the same frame replaces the first: "A" then "B" loads only "B".
void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw std::invalid_argument("Unknown scene: " + name);
    _pendingScene = name;
}

void Engine::SwitchScene(const std::string& name) {
    _active->DestroyEverything();
    _active = std::make_unique<Scene>(*this, name);
    _sceneFresh = true;
    const auto builder = _builders.at(name);
    Guarded("Scene builder", [&] { builder(*_active); });
    // Copy: a hook may install further hooks, which apply from the next load on.
    const auto hooks = _sceneLoadedHooks;
    for (const auto& hook : hooks) Guarded("Scene-loaded hook", [&] { hook(*_active); });
}

void Engine::DontDestroyOnLoad(const std::shared_ptr<GameObject>& object) {
    if (!object || &object->GetScene() == _persistent.get()) return;
    // The object must become a root first, otherwise it would hang under a parent that stays
    // behind in the old scene.
    if (object->GetTransform().Parent()) object->GetTransform().SetParent(nullptr, true);
    std::vector<std::shared_ptr<GameObject>> subtree;
    CollectSubtree(object, subtree);
    for (const auto& member : subtree) {
        Scene& from = member->GetScene();
        // Ownership passes from one scene to the other; a member its scene does not release is
        // skipped.
        if (auto released = from.Release(*member)) _persistent->Adopt(std::move(released));
    }
}

std::shared_ptr<GameObject> Engine::FindObject(const std::string& name) const {
    if (auto found = _active->FindObject(name)) return found;
    return _persistent->FindObject(name);
}

void Engine::StartRoutine(std::weak_ptr<void> owner, Routine routine) {
    _routines.push_back(RoutineEntry{std::move(owner), std::move(routine)});
}

void Engine::RunRoutines() {
    if (_routines.empty()) return;
    // By index: a routine may start further routines, which run from the next frame on.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The owner is tested just before the call, so an owner that died earlier in this same
        // pass already stops its routine.
        if (_routines[i].owner.expired() || !_routines[i].step) {
            _routines[i].step = nullptr;
            continue;
        }
        // Stays false when the routine throws, because Guarded swallows the error; a failing
        // routine is dropped like a finished one.
        bool more = false;
        // Moved out, not copied, so state the routine keeps in itself carries over to the next frame;
        // and the vector may grow during the call.
        auto step = std::move(_routines[i].step);
        Guarded("Routine", [&] { more = step(); });
        if (more) _routines[i].step = std::move(step);
    }
    // Erasing waits until the loop is over, since removing entries earlier would shift the indices
    // it uses.
    std::erase_if(_routines, [](const RoutineEntry& r) { return !r.step; });
}

void Engine::Step(float unscaledDelta) {
    _time.Advance(unscaledDelta);
    _persistent->RunStartAndUpdate();
    _active->RunStartAndUpdate();
    _sceneFresh = false;
    _tweens->Update(_time.DeltaTime(), _time.UnscaledDeltaTime());
    RunRoutines();
    _http->Pump();
    _audio->Collect();
    _persistent->FlushDestroyed();
    _active->FlushDestroyed();
    if (!_pendingScene.empty()) {
        const std::string next = std::move(_pendingScene);
        _pendingScene.clear();
        SwitchScene(next);
    }
    if (_options.renderEveryFrame && !_sceneFresh) Render();
    for (const auto& observer : _frameObservers) Guarded("Frame observer", observer);
    _input.BeginFrame();
}

void Engine::Render() {
    _graphics->RenderFrame(*this);
    _graphics->Present();
}

void Engine::RenderNow() { Render(); }

bool Engine::PumpEvents() { return Platform::PumpEvents(_input, _graphics->GetWindow(), *_graphics); }

int Engine::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A stop signal ends the loop like a closed window, within the frame it arrives in.
    while (!_quit && !ProcessSignals::StopRequested()) {
        const auto frameStart = Clock::now();
        if (!PumpEvents()) break;
        const bool wantsVsync = _time.VSyncCount() > 0;
        Window* window = _graphics->GetWindow();
        const bool vsync = window != nullptr && window->SetVSync(wantsVsync);
        const auto now = Clock::now();
        // A long stall (window dragged, debugger) must not become one giant step.
        const float delta = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        Step(delta);
        // A presented frame with vsync on has waited for the display already. Otherwise the loop
        // sleeps until the frame's time is up, so it never spins between frames: the target frame
        // rate's time, or a display frame's where vsync was asked for but did not wait (no vsync on
        // this renderer, or a frame the same as the one shown, which is not presented).
        const bool presented = _graphics->Presented();
        if (vsync && presented) continue;
        constexpr int DisplayRate = 60;
        int rate = _time.TargetFrameRate();
        if (wantsVsync || rate <= 0) rate = wantsVsync || !presented ? DisplayRate : 0;
        if (rate > 0) std::this_thread::sleep_until(frameStart + std::chrono::nanoseconds(1000000000 / rate));
    }
    return 0;
}

}  // namespace Match3::Platform
