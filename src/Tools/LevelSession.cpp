// The headless level runner behind replay and simulate.
#include "Tools/LevelSession.h"

#include <filesystem>
#include <stdexcept>

#include "Core/EventBus.h"
#include "Core/GameBootstrapper.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/ServiceLocator.h"
#include "Core/TransitionManager.h"
#include "Core/ZeroTimeBoardView.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/GoalTracker.h"
#include "GameLogic/MoveCounter.h"
#include "Grid/CellTypeParser.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/Random.h"
#include "Scenes/GameScenes.h"
#include "Tools/EventRecorder.h"
#include "Tools/LevelSource.h"

namespace Match3::Tools {
namespace {

constexpr const char* TurnOnlySceneName = "ToolTurnScene";

// The turn engine with exactly the collaborators it looks up, over a view that draws nothing.
void BuildTurnOnlyScene(Platform::Scene& scene) {
    scene.CreateObject("GameBootstrapper")->AddComponent<Core::GameBootstrapper>();
    auto board = scene.CreateObject("Board");
    auto view = board->AddComponent<Core::ZeroTimeBoardView>();
    board->AddComponent<GameLogic::MoveCounter>();
    board->AddComponent<GameLogic::GoalTracker>();
    board->AddComponent<GameLogic::BoardController>();
    board->AddComponent<Core::LevelSceneCoordinator>()->SetGridView(view);
}

}  // namespace

LevelSession::LevelSession(SceneKind kind)
    : _kind(kind),
      _engine(std::make_unique<Platform::Engine>(
          Platform::EngineOptions{.headless = true, .renderEveryFrame = false})) {
    // The game's level scene as the player gets it: the animated board, its effects and input.
    Scenes::RegisterGameScenes(*_engine, Scenes::LevelSceneConfig{.boardView = Scenes::LevelBoardView::Animated});
    _engine->RegisterScene(TurnOnlySceneName, BuildTurnOnlyScene);
    _engine->AddSceneLoadedHook([this](Platform::Scene&) { OnSceneLoaded(); });
}

LevelSession::~LevelSession() {
    Core::EventBus::Unsubscribe<Core::GameWonEvent>(this, &LevelSession::OnWon);
    Core::EventBus::Unsubscribe<Core::GameLostEvent>(this, &LevelSession::OnLost);
}

void LevelSession::Begin(const LevelSource& level, std::uint64_t seed, int streak, EventRecorder* recorder) {
    Platform::ResourceStore::SetCurrent(level.Store());
    // An in-memory store: a run never reads or writes the player's saved progress.
    auto prefs = std::make_shared<Platform::PreferenceStore>(std::filesystem::path());
    prefs->SetInt(Data::MendrelRewards::StreakKey, streak);
    Platform::PreferenceStore::SetCurrent(prefs);
    Grid::CellTypeParser::Seed(seed);
    Platform::Random::SetProcessSeed(seed);

    _won = false;
    _lost = false;
    _model.reset();
    _controller.reset();
    _pendingNumber = level.SceneNumber();
    _recorder = recorder;
    // Boot switches at once (start-up hooks only run the first time).
    _engine->Boot(_kind == SceneKind::Game ? Core::TransitionManager::LevelSceneName : TurnOnlySceneName);

    // The coordinator builds the level in its Start, on the first frame.
    _engine->Step(FixedStep);
    ++_frames;
    auto coordinator = _engine->FindFirst<Core::LevelSceneCoordinator>();
    _controller = _engine->FindFirst<GameLogic::BoardController>();
    if (!coordinator || !coordinator->Model() || _controller.expired()) {
        throw std::runtime_error("the level scene did not bring the level up (see the log above)");
    }
    _model = coordinator->Model();
    StepUntilSettled("the initial settle");
}

void LevelSession::OnSceneLoaded() {
    // After the bootstrapper emptied the bus, before any Start: the coordinator reads its override in Start.
    if (auto coordinator = _engine->FindFirst<Core::LevelSceneCoordinator>()) {
        coordinator->SetDebugLevelOverride(_pendingNumber);
    }
    Core::EventBus::Unsubscribe<Core::GameWonEvent>(this, &LevelSession::OnWon);
    Core::EventBus::Unsubscribe<Core::GameLostEvent>(this, &LevelSession::OnLost);
    Core::EventBus::Subscribe<Core::GameWonEvent>(this, &LevelSession::OnWon);
    Core::EventBus::Subscribe<Core::GameLostEvent>(this, &LevelSession::OnLost);
    if (_recorder != nullptr) _recorder->Attach();
}

bool LevelSession::Idle() const {
    const auto controller = _controller.lock();
    return controller && controller->IsIdle();
}

void LevelSession::StepUntilSettled(const std::string& what) {
    for (int frame = 0; !(_won || _lost || Idle()); ++frame) {
        if (frame >= MaxFramesPerTurn || _controller.expired()) {
            throw std::runtime_error(what + " did not end within " + std::to_string(MaxFramesPerTurn) + " frames");
        }
        _engine->Step(FixedStep);
        ++_frames;
    }
}

void LevelSession::Swipe(Grid::CellPos from, Grid::CellPos to) {
    Core::EventBus::Publish(Core::SwipedEvent{from, to});
    StepUntilSettled("the turn");
}

void LevelSession::Tap(Grid::CellPos cell) {
    Core::EventBus::Publish(Core::TappedEvent{cell});
    StepUntilSettled("the turn");
}

const Grid::GridModel& LevelSession::Model() const {
    if (!_model) throw std::logic_error("LevelSession: no level has begun");
    return *_model;
}

std::int32_t LevelSession::MovesRemaining() const {
    const auto counter = _engine->FindFirst<GameLogic::MoveCounter>();
    return counter ? counter->MovesRemaining() : 0;
}

Core::GoalMap LevelSession::GoalsRemaining() const {
    const auto tracker = _engine->FindFirst<GameLogic::GoalTracker>();
    return tracker ? tracker->Remaining() : Core::GoalMap{};
}

}  // namespace Match3::Tools
