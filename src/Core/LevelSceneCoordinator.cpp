// Level start: load, build, register, announce, in that order.
#include "Core/LevelSceneCoordinator.h"

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ServiceLocator.h"
#include "Data/LevelLoader.h"
#include "Data/SaveSystem.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Engine/Engine.h"

namespace Match3::Core {

int LevelSceneCoordinator::LevelNumber() const {
    return _debugLevelOverride > 0 ? _debugLevelOverride : Data::SaveSystem::GetCurrentLevel();
}

int LevelSceneCoordinator::PlayedLevel(const Platform::Engine& engine) {
    const auto coordinator = engine.FindFirst<LevelSceneCoordinator>();
    return coordinator && coordinator->IsAlive() ? coordinator->LevelNumber() : Data::SaveSystem::GetCurrentLevel();
}

void LevelSceneCoordinator::Start() {
    const int number = LevelNumber();
    Grid::LevelData data = Data::LevelLoader::Load(number);
    auto model = std::make_shared<Grid::GridModel>();
    Grid::LevelBuilder().WithLevelData(data).WithGridModel(model).WithGridView(_gridView).Build();

    const std::shared_ptr<IGridView> view = _gridView.lock();
    _model = model;
    ServiceLocator::Register<Grid::GridModel>(model);
    ServiceLocator::Register<IGridView>(view);
    EventBus::Publish(LevelReadyEvent{model, view, std::move(data)});
}

}  // namespace Match3::Core
