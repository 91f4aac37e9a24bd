// Scene switching through TransitionManager and the level scene's reset by GameBootstrapper.
#include <gtest/gtest.h>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/GameBootstrapper.h"
#include "Core/ServiceLocator.h"
#include "Core/TransitionManager.h"
#include "Grid/GridModel.h"
#include "Platform/Engine/Engine.h"
#include "Scenes/GameScenes.h"
#include "Support/TestSupport.h"

namespace Match3::Core {
namespace {

// Boots a headless engine and checks which scene is active after a switch, and who still hears the
// event bus once a scene with the bootstrapper has started. The bus and the service locator are
// static and outlive a test, so the fixture clears both before and after each one. StaleListener
// plays a subscriber from before the boot, Subscriber one that the new scene creates.
struct StaleListener {
    int calls = 0;
    void OnMoves(MovesChangedEvent) { ++calls; }
};

// Subscribes when enabled, like every component of the level scene.
class Subscriber : public Platform::Component {
public:
    int calls = 0;
    void OnMoves(MovesChangedEvent) { ++calls; }

protected:
    void OnEnable() override { moves = EventBus::Subscribe<MovesChangedEvent>(this, &Subscriber::OnMoves); }
    void OnDisable() override { moves.Reset(); }

private:
    Subscription moves;
};

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventBus::Clear();
        ServiceLocator::Clear();
        Scenes::RegisterGameScenes(engine);
    }
    void TearDown() override {
        EventBus::Clear();
        ServiceLocator::Clear();
    }
    Testing::LogCapture logs;
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};
};

TEST_F(SceneFlowTest, TransitionManagerSwitchesBetweenTheTwoScenes) {
    engine.Boot(TransitionManager::MainSceneName);
    EXPECT_EQ(engine.ActiveScene().Name(), "MainScene");
    TransitionManager::LoadLevelScene(engine);
    // The active scene is checked only after a step has followed the load call.
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(engine.ActiveScene().Name(), "LevelScene");
    TransitionManager::LoadMainScene(engine);
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(engine.ActiveScene().Name(), "MainScene");
}

TEST_F(SceneFlowTest, BootstrapperClearsBusAndRegistryBeforeLaterComponentsSubscribe) {
    StaleListener stale;
    // Held to the end of the test, so the listener's silence cannot come from a dropped handle.
    const auto staleMoves = EventBus::Subscribe<MovesChangedEvent>(&stale, &StaleListener::OnMoves);
    // Kept alive here, so a failed TryGet means the registry was cleared, not that the model died.
    auto oldModel = std::make_shared<Grid::GridModel>();
    ServiceLocator::Register(oldModel);

    engine.RegisterScene("Probe", [](Platform::Scene& scene) {
        // The bootstrapper must come first: clearing the bus after Subscriber's OnEnable would
        // drop the new subscription too, and its count would be 0 instead of 1.
        scene.CreateObject("GameBootstrapper")->AddComponent<GameBootstrapper>();
        scene.CreateObject("Subscriber")->AddComponent<Subscriber>();
    });
    engine.Boot("Probe");

    std::shared_ptr<Grid::GridModel> found;
    EXPECT_FALSE(ServiceLocator::TryGet(found));
    EventBus::Publish(MovesChangedEvent{3});
    EXPECT_EQ(stale.calls, 0);
    auto subscriber = engine.FindFirst<Subscriber>();
    ASSERT_NE(subscriber, nullptr);
    EXPECT_EQ(subscriber->calls, 1);
}

}  // namespace
}  // namespace Match3::Core
