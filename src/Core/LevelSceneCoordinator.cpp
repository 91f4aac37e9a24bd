// Level start: load, build, register, announce, in that order.
#include "Core/LevelSceneCoordinator.h"

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ServiceLocator.h"
#include "Data/AccountState.h"
#include "Data/LevelLoader.h"
#include "Data/SaveSystem.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Engine/Engine.h"
#include "Platform/System/Random.h"

namespace Match3::Core {

int LevelSceneCoordinator::LevelNumber() const {
    // An override above 0 wins even over an open attempt: with override 7 and an attempt at level
    // 12, this returns 7.
    if (_debugLevelOverride > 0) return _debugLevelOverride;
    const auto attempt = Data::AccountState::LoggedIn() ? Data::AccountState::Attempt() : std::nullopt;
    return attempt ? attempt->level : Data::SaveSystem::GetCurrentLevel();
}

int LevelSceneCoordinator::PlayedLevel(const Platform::Engine& engine) {
    const auto coordinator = engine.FindFirst<LevelSceneCoordinator>();
    // A scene without a live coordinator falls back to the saved level, ignoring any attempt.
    return coordinator && coordinator->IsAlive() ? coordinator->LevelNumber() : Data::SaveSystem::GetCurrentLevel();
}

void LevelSceneCoordinator::Start() {
    // While the attempt is pending its level and seed can't be read, so Update polls each frame
    // and builds once it settles.
    if (Data::AccountState::AttemptPending()) {
        _waitingForAttempt = true;
        return;
    }
    Build();
}

void LevelSceneCoordinator::Update() {
    if (!_waitingForAttempt || Data::AccountState::AttemptPending()) return;
    // Cleared before Build, so a build that throws is not tried again on the next frame.
    _waitingForAttempt = false;
    Build();
}

void LevelSceneCoordinator::Build() {
    // A signed-in player plays the attempt the server opened: its level and its seed.
    const auto attempt = Data::AccountState::LoggedIn() ? Data::AccountState::Attempt() : std::nullopt;
    // The first seed seen is kept; a later attempt does not replace it.
    if (attempt && !_attemptSeed) _attemptSeed = attempt->seed;
    const int number = LevelNumber();
    Grid::LevelData data = Data::LevelLoader::Load(number);
    auto model = std::make_shared<Grid::GridModel>();
    auto stream = std::make_shared<Grid::LevelStream>(_attemptSeed ? *_attemptSeed : DefaultAttemptSeed());
    Grid::LevelBuilder().WithLevelData(data).WithGridModel(model).WithGridView(_gridView).WithStream(stream).Build();

    // If the view is gone this is null, and the registry then holds an entry that looks up as
    // null.
    const std::shared_ptr<IGridView> view = _gridView.lock();
    _model = model;
    ServiceLocator::Register<Grid::GridModel>(model);
    ServiceLocator::Register<IGridView>(view);
    // Handlers run inside this call, so both services must be registered first; data is moved only
    // now because the builder needed it.
    EventBus::Publish(LevelReadyEvent{model, view, std::move(data), std::move(stream)});
}

std::uint64_t LevelSceneCoordinator::DefaultAttemptSeed() {
    // Used only when no attempt supplied a seed; a process seed takes precedence over a random
    // draw.
    if (const auto seed = Platform::Random::ProcessSeed()) return *seed;
    return Platform::Random().Next();
}

}  // namespace Match3::Core
