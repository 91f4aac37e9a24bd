// The engine: scene registry and loading, start-up and scene-loaded hooks, the frame loop, and the
// facilities components reach through GetEngine() (time, input, tweens, routines, graphics).
//
// Frame order (Step): input -> time -> Start/Update -> tweens and delayed calls -> frame-stepped routines
// -> HTTP pump -> deferred destruction and scene switch -> render -> present.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Input/Input.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Time/Time.h"

namespace Match3::Platform {

class AudioMixer;
class Graphics;
class TweenManager;
namespace Net {
class HttpClient;
}

struct EngineOptions {
    bool headless = false;  // no window: software rendering into an offscreen surface
    int width = 540;
    int height = 960;
    std::string title = "Mendrel Match";
    // Whether Step draws every frame; headless runs draw only when asked (RenderNow) unless set.
    bool renderEveryFrame = true;
    // Sound output; unset: the device in windowed runs, none when headless.
    std::optional<AudioOutput> audio = std::nullopt;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using SceneHook = std::function<void(Scene&)>;
    // A frame-stepped routine: called once a frame after the tweens; returns false when it is finished.
    using Routine = std::function<bool()>;

    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- Scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _builders.count(name) != 0; }
    // Runs once, before the first scene finishes loading (so that scene gets its scene-loaded hooks too).
    void AddStartupHook(std::function<void(Engine&)> hook);
    // Runs after every scene load, once the scene's objects are created and enabled, before any Start.
    void AddSceneLoadedHook(SceneHook hook);
    // Runs the start-up hooks (first call only) and loads the scene at once. Throws for an unknown name.
    void Boot(const std::string& firstScene);
    // Replaces the active scene at the end of the current frame; persistent objects survive.
    void LoadScene(const std::string& name);
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    // Moves a root object (with its children) into the persistent scene.
    void DontDestroyOnLoad(const std::shared_ptr<GameObject>& object);

    // The first live component of exactly type T in the active scene, then among persistent objects.
    template <class T>
    std::shared_ptr<T> FindFirst() const {
        if (auto found = _active->FindFirst<T>()) return found;
        return _persistent->FindFirst<T>();
    }
    // The first live object with this name in the active scene, then among persistent objects.
    std::shared_ptr<GameObject> FindObject(const std::string& name) const;

    // --- Frame ---
    // One frame advancing real time by `unscaledDelta` seconds (headless runs pass FixedStep).
    void Step(float unscaledDelta);
    // The window loop: events, Step with the measured delta, frame pacing; returns at quit.
    int Run();
    // Reads the window's pending events into the input state; false when the window was closed.
    bool PumpEvents();
    // Draws the current frame now (headless screenshots).
    void RenderNow();
    // False from a scene load until that scene's first Start pass: a scene switched at the end of a frame
    // is not drawn in that frame, so no frame shows it before its components have built themselves.
    bool SceneStarted() const { return !_sceneFresh; }
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Starts a routine owned by `owner`: it stops when the owner dies or when it returns false.
    void StartRoutine(std::weak_ptr<void> owner, Routine routine);

    // --- Facilities ---
    Time& GetTime() { return _time; }
    Input& GetInput() { return _input; }
    TweenManager& Tweens() { return *_tweens; }
    Graphics& GetGraphics() { return *_graphics; }
    // Sound output: a device in windowed runs, none when headless.
    AudioMixer& GetAudio() { return *_audio; }
    // HTTPS requests, advanced once a frame after the routines.
    Net::HttpClient& Http() { return *_http; }
    const EngineOptions& Options() const { return _options; }

    // Observers of the frame (e.g. the tool's event recorder, benchmarks): called after every Step.
    void AddFrameObserver(std::function<void()> observer) { _frameObservers.push_back(std::move(observer)); }

private:
    void SwitchScene(const std::string& name);
    void RunRoutines();
    void Render();

    EngineOptions _options;
    Time _time;
    Input _input;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Graphics> _graphics;
    std::unique_ptr<AudioMixer> _audio;
    std::unique_ptr<Net::HttpClient> _http;
    std::map<std::string, SceneBuilder> _builders;
    std::vector<std::function<void(Engine&)>> _startupHooks;
    std::vector<SceneHook> _sceneLoadedHooks;
    bool _startupHooksRan = false;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::string _pendingScene;
    bool _sceneFresh = false;
    struct RoutineEntry {
        std::weak_ptr<void> owner;
        Routine step;
    };
    std::vector<RoutineEntry> _routines;
    std::vector<std::function<void()>> _frameObservers;
    bool _quit = false;
};

}  // namespace Match3::Platform
