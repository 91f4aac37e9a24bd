// The main scene's play button: its text, and what a tap on it does with and without a life left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Data/MendrelEconomy.h"
#include "Data/SaveSystem.h"
#include "Input/BoardInputGate.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Scenes/GameScenes.h"
#include "Support/LedgerFixture.h"
#include "UI/MainMenuController.h"

namespace Match3::UI {
namespace {

constexpr float Frame = 1.0f / 60.0f;
// The play button's centre on the 540 x 960 screen: anchor (0.5, 0.22).
constexpr Platform::Vec2 OnPlay{270.0f, 211.0f};
constexpr Platform::Vec2 BesidePlay{270.0f, 320.0f};

// The real main scene beside a stand-in level scene, on a ledger with a temporary preference store.
class MainMenuTest : public Testing::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        engine.RegisterScene("MainScene", Scenes::BuildMainScene);
        engine.RegisterScene("LevelScene", [](Platform::Scene& scene) { scene.CreateObject("Level stand-in"); });
    }
    void TearDown() override {
        Input::BoardInputGate::RegisterPointerTargets({});
        LedgerFixture::TearDown();
    }

    void BootMainScene() {
        engine.Boot("MainScene");
        engine.Step(Frame);  // the controller starts and wires the button
    }
    void Tap(Platform::Vec2 down, Platform::Vec2 up) {
        engine.GetInput().PointerDown(down);
        engine.Step(Frame);
        engine.GetInput().PointerUp(up);
        engine.Step(Frame);  // a scene switch asked for in this frame happens at its end
        engine.Step(Frame);
    }
    std::string SceneName() { return engine.ActiveScene().Name(); }
};

TEST_F(MainMenuTest, TheButtonShowsTheStoredLevel) {
    Data::SaveSystem::SaveCurrentLevel(7);
    BootMainScene();
    const auto button = engine.ActiveScene().FindFirst<Platform::Button>();
    ASSERT_NE(button, nullptr);
    const auto children = button->GetTransform().Children();
    ASSERT_EQ(children.size(), 1u);
    const auto label = children.front()->GetComponent<Platform::TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "OYNA  \xC2\xB7  BOLUM 7");
    EXPECT_TRUE(label->Style().bold);
    EXPECT_NE(engine.ActiveScene().FindObject("Emblem"), nullptr);
}

TEST_F(MainMenuTest, ATapWithALifeLeftStartsTheLevel) {
    BootMainScene();
    ASSERT_EQ(Data::MendrelEconomy::Lives(), Data::MendrelEconomy::Capacity);
    Tap(OnPlay, OnPlay);
    EXPECT_EQ(SceneName(), "LevelScene");
    // The attempt was admitted: leaving it now costs the life.
    Data::MendrelEconomy::Lose();
    EXPECT_EQ(Data::MendrelEconomy::Lives(), Data::MendrelEconomy::Capacity - 1);
}

TEST_F(MainMenuTest, ARefusedAttemptStaysOnTheMainScene) {
    struct Case {
        const char* what;
        int lives;
        bool accountBusy;
    };
    const Case cases[] = {{"no life left", 0, false}, {"an account request in flight", 3, true}};
    for (const Case& c : cases) {
        StoreLedger(c.lives, 10, std::to_string(T0 + 600));
        if (c.accountBusy) SignIn()->busy = true;
        engine.LoadScene("MainScene");
        engine.Step(Frame);
        engine.Step(Frame);
        Tap(OnPlay, OnPlay);
        EXPECT_EQ(SceneName(), "MainScene") << c.what;
        EXPECT_TRUE(log.Contains("[MainMenuController] Play refused")) << c.what;
        EXPECT_EQ(Data::MendrelEconomy::Lives(), c.lives) << c.what;
    }
}

TEST_F(MainMenuTest, AReleaseBesideTheButtonDoesNotPlay) {
    BootMainScene();
    Tap(OnPlay, BesidePlay);
    EXPECT_EQ(SceneName(), "MainScene");
    Tap(BesidePlay, OnPlay);
    EXPECT_EQ(SceneName(), "MainScene");
    Tap(OnPlay, OnPlay);
    EXPECT_EQ(SceneName(), "LevelScene");
}

TEST_F(MainMenuTest, AControllerWithoutAButtonWarnsAndDoesNothing) {
    engine.RegisterScene("Bare", [](Platform::Scene& scene) { scene.CreateObject("Menu")->AddComponent<MainMenuController>(); });
    engine.Boot("Bare");
    engine.Step(Frame);
    EXPECT_TRUE(log.Contains("[MainMenuController] No play button assigned."));
}

}  // namespace
}  // namespace Match3::UI
