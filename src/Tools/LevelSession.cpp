// The headless level runner behind simulate and the tests that play the game.
#include "Tools/LevelSession.h"

#include <filesystem>
#include <stdexcept>

#include "Core/EventBus.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/ServiceLocator.h"
#include "Core/TransitionManager.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/GoalTracker.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/Rules/MoveList.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/Random.h"
#include "Scenes/GameScenes.h"
#include "Tools/LevelSource.h"
#include "UI/EconomyOverlay.h"

namespace Match3::Tools {

LevelSession::LevelSession(SceneKind kind) : _kind(kind) {
    if (kind == SceneKind::TurnOnly) return;
    _engine = std::make_unique<Platform::Engine>(Platform::EngineOptions{.headless = true, .renderEveryFrame = false});
    // The game's level scene as the player gets it: the animated board, its effects and input.
    Scenes::RegisterGameScenes(*_engine, Scenes::LevelSceneConfig{.boardView = Scenes::LevelBoardView::Animated});
    _engine->AddSceneLoadedHook([this](Platform::Scene&) { OnSceneLoaded(); });
}

void LevelSession::Record(bool took, const GameLogic::PlayedMove& move) {
    if (took) _played.push_back(move);
    _won = _play->Won();
    _lost = _play->Lost();
}

LevelSession::~LevelSession() = default;

void LevelSession::Begin(const LevelSource& level, std::uint64_t seed, int streak) {
    Platform::ResourceStore::SetCurrent(level.Store());
    // An in-memory store: a run never reads or writes the player's saved progress.
    auto prefs = std::make_shared<Platform::PreferenceStore>(std::filesystem::path());
    prefs->SetInt(Data::MendrelRewards::StreakKey, streak);
    prefs->SetInt(Data::MendrelEconomy::GemsKey, Diamonds);
    Platform::PreferenceStore::SetCurrent(prefs);
    Data::MendrelEconomy::Reload();
    Platform::Random::SetProcessSeed(seed);
    // The bot reads the streak's stronger power-ups from the store above, whichever way the level plays.
    if (_kind == SceneKind::TurnOnly) {
        _played.clear();
        try {
            _play.emplace(level.Data(), seed, streak);
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(std::string("the level's board cannot be built: ") + error.what());
        }
        Record(false, {});
        return;
    }

    _won = false;
    _lost = false;
    _model.reset();
    _controller.reset();
    _idleSource = nullptr;
    _pendingNumber = level.SceneNumber();
    // Boot switches at once (start-up hooks only run the first time).
    _engine->Boot(Core::TransitionManager::LevelSceneName);

    // The coordinator builds the level in its Start, on the first frame.
    _engine->Step(FixedStep);
    ++_frames;
    auto coordinator = _engine->FindFirst<Core::LevelSceneCoordinator>();
    const auto controller = _engine->FindFirst<GameLogic::BoardController>();
    _controller = controller;
    _idleSource = controller.get();
    if (!coordinator || !coordinator->Model() || _controller.expired()) {
        throw std::runtime_error("the level scene did not bring the level up (see the log above)");
    }
    _model = coordinator->Model();
    StepUntilSettled("the initial settle");
    _readyFrame = _frames;
}

void LevelSession::OnSceneLoaded() {
    // After the bootstrapper emptied the bus, before any Start: the coordinator reads its override in Start.
    if (auto coordinator = _engine->FindFirst<Core::LevelSceneCoordinator>()) {
        coordinator->SetDebugLevelOverride(_pendingNumber);
    }
    _subscriptions.Reset();
    _subscriptions.Add(Core::EventBus::Subscribe<Core::GameWonEvent>(this, &LevelSession::OnWon));
    _subscriptions.Add(Core::EventBus::Subscribe<Core::GameLostEvent>(this, &LevelSession::OnLost));
    // The level's store, which sells and places boosters (its interface is built but never drawn).
    _engine->ActiveScene().CreateObject("Store")->AddComponent<UI::EconomyOverlay>();
}

bool LevelSession::Idle() const {
    if (_play) return !_won && !_lost;
    // Asked every frame: the handle's expiry is cheaper to check than locking it.
    return !_controller.expired() && _idleSource->IsIdle();
}

void LevelSession::StepUntilSettled(const std::string& what) {
    if (_kind == SceneKind::TurnOnly) return;
    for (int frame = 0; !(_won || _lost || Idle()); ++frame) {
        if (frame >= MaxFramesPerTurn || _controller.expired()) {
            throw std::runtime_error(what + " did not end within " + std::to_string(MaxFramesPerTurn) + " frames");
        }
        _engine->Step(FixedStep);
        ++_frames;
    }
}

void LevelSession::Swipe(Grid::CellPos from, Grid::CellPos to) {
    if (_play) return Record(_play->Swipe(from, to), GameLogic::PlayedMove::Swap(from, to));
    Core::EventBus::Publish(Core::SwipedEvent{from, to});
    StepUntilSettled("the turn");
}

void LevelSession::Tap(Grid::CellPos cell) {
    if (_play) return Record(_play->Tap(cell), GameLogic::PlayedMove::Tap(cell));
    Core::EventBus::Publish(Core::TappedEvent{cell});
    StepUntilSettled("the turn");
}

void LevelSession::StepToFrame(int frame) {
    if (_kind == SceneKind::TurnOnly) return;
    while (InputFrame() < frame) {
        _engine->Step(FixedStep);
        ++_frames;
    }
}

void LevelSession::SwipeAt(int frame, Grid::CellPos from, Grid::CellPos to) {
    if (_play) return Swipe(from, to);
    StepToFrame(frame);
    Core::EventBus::Publish(Core::SwipedEvent{from, to});
}

void LevelSession::TapAt(int frame, Grid::CellPos cell) {
    if (_play) return Tap(cell);
    StepToFrame(frame);
    Core::EventBus::Publish(Core::TappedEvent{cell});
}

std::string LevelSession::Place(Grid::CellType type, Grid::CellPos cell) {
    if (_play) {
        // No store: the booster is placed as if bought.
        const bool placed = _play->Place(type, cell);
        Record(placed, GameLogic::PlayedMove::Place(type, cell));
        return placed ? std::string() : "refused";
    }
    StepUntilSettled("the turn");
    const auto store = UI::EconomyOverlay::Current();
    if (!store) throw std::logic_error("LevelSession: the level has no store");
    // The store closes its dialog when arming, and its toolbar buttons are always up in the level.
    store->Arm(type, UI::EconomyOverlay::Price(type));
    if (store->PendingBooster() != type) {
        // Refused before the tap: the failure dialog answers in its notice, the toolbar in the line.
        const auto said = store->IsFailureDialog() ? store->Notice() : store->GuidanceText();
        return said ? said->Text() : "not armed";
    }
    Core::EventBus::Publish(Core::TappedEvent{cell});
    if (!store->PendingBooster()) return {};
    // Refused (or dropped by a board that is no longer playing): the store keeps it armed; give it up.
    const std::string why = store->GuidanceText() ? store->GuidanceText()->Text() : "refused";
    store->Arm(type, UI::EconomyOverlay::Price(type));
    return why;
}

void LevelSession::Continue(int amount) {
    if (_play) {
        if (!_play->Continue(amount)) return;
        return Record(true, GameLogic::PlayedMove::Continue(amount));
    }
    const auto controller = _controller.lock();
    if (!controller) throw std::logic_error("LevelSession: no level has begun");
    _lost = false;
    controller->ContinueWithMoves(amount);
    // The bought moves close the failure dialog (as the store's own five-move button does).
    if (const auto store = UI::EconomyOverlay::Current(); store && store->DialogOpen()) {
        store->ShowShop("");
        store->Close();
    }
    StepUntilSettled("the turn");
}

std::string LevelSession::PlayedMoves() const {
    if (_play) return GameLogic::MoveList::Format(_played);
    const auto controller = _controller.lock();
    return controller ? GameLogic::MoveList::Format(controller->PlayedMoves()) : std::string();
}

const Grid::GridModel& LevelSession::Model() const {
    if (_play) return _play->Model();
    if (!_model) throw std::logic_error("LevelSession: no level has begun");
    return *_model;
}

std::int32_t LevelSession::MovesRemaining() const {
    if (_play) return _play->MovesRemaining();
    if (!_engine) return 0;
    const auto counter = _engine->FindFirst<GameLogic::MoveCounter>();
    return counter ? counter->MovesRemaining() : 0;
}

Core::GoalMap LevelSession::GoalsRemaining() const {
    if (_play) {
        Core::GoalMap goals;
        for (const auto& [type, count] : _play->GoalsRemaining()) goals[type] = count;
        return goals;
    }
    if (!_engine) return {};
    const auto tracker = _engine->FindFirst<GameLogic::GoalTracker>();
    return tracker ? tracker->Remaining() : Core::GoalMap{};
}

}  // namespace Match3::Tools
