// The level scene. GameBootstrapper comes first so its reset runs before any other component subscribes;
// the board object's components all subscribe when they are enabled, before the coordinator starts the level.
#include "Core/GameBootstrapper.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/ZeroTimeBoardView.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/GoalTracker.h"
#include "GameLogic/MoveCounter.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Scene.h"
#include "Scenes/GameScenes.h"
#include "Scenes/LevelSceneBoard.h"
#include "Scenes/LevelSceneEffects.h"
#include "Scenes/LevelSceneInterface.h"

namespace Match3::Scenes {

void BuildLevelScene(Platform::Scene& scene, const LevelSceneConfig& config) {
    scene.CreateObject("GameBootstrapper")->AddComponent<Core::GameBootstrapper>();
    AddBoardEffects(scene);

    auto board = scene.CreateObject("Board");
    std::shared_ptr<Core::IGridView> view;
    if (config.boardView == LevelBoardView::Animated) {
        view = AddAnimatedBoard(scene, *board);
    } else {
        view = board->AddComponent<Core::ZeroTimeBoardView>();
    }
    auto coordinator = board->AddComponent<Core::LevelSceneCoordinator>();
    coordinator->SetGridView(view);
    coordinator->SetDebugLevelOverride(config.debugLevelOverride);
    board->AddComponent<GameLogic::BoardController>();
    board->AddComponent<GameLogic::MoveCounter>();
    board->AddComponent<GameLogic::GoalTracker>();
    AddLevelInterface(scene);

    auto cameraObject = scene.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition(LevelCameraPosition);
    auto camera = cameraObject->AddComponent<Platform::Camera>();
    camera->SetOrthographicSize(LevelCameraSize);
    camera->SetClearColor({0.06f, 0.10f, 0.22f, 1.0f});
}

}  // namespace Match3::Scenes
