// A play button wired by the main menu controller: what a tap on it does with and without a life left.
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
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/PointerEvents.h"
#include "Support/LedgerFixture.h"
#include "UI/EconomyOverlay.h"
#include "UI/MainMenuController.h"

namespace Match3::UI {
namespace {

constexpr float Frame = Platform::FixedStep;
// The play button's centre on the 540 x 960 screen: anchor (0.5, 0.22).
constexpr Platform::Vec2 OnPlay{270.0f, 211.0f};
constexpr Platform::Vec2 BesidePlay{270.0f, 320.0f};

// A menu scene with the store overlay and one play button laid out in it, wired by the controller,
// beside a stand-in level scene, on a ledger with a temporary preference store.
class MainMenuTest : public Testing::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        engine.RegisterScene("MainScene", [](Platform::Scene& scene) {
            scene.CreateObject("Store")->AddComponent<EconomyOverlay>();
            auto menu = scene.CreateObject("Menu");
            menu->AddComponent<Platform::Canvas>()->SetSortOrder(40);
            menu->AddComponent<Platform::CanvasScaler>();
            menu->AddComponent<Platform::PointerEvents>();
            auto play = EconomyOverlay::Button(menu, "OYNA", 0.5f, 0.22f, 850.0f, 140.0f, {});
            menu->AddComponent<MainMenuController>()->SetPlayButton(play);
        });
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

TEST_F(MainMenuTest, ATapWithALifeLeftStartsTheLevel) {
    BootMainScene();
    ASSERT_EQ(Data::MendrelEconomy::Lives(), Data::MendrelEconomy::Capacity);
    Tap(OnPlay, OnPlay);
    EXPECT_EQ(SceneName(), "LevelScene");
    // The attempt was admitted: leaving it now costs the life.
    Data::MendrelEconomy::Lose();
    EXPECT_EQ(Data::MendrelEconomy::Lives(), Data::MendrelEconomy::Capacity - 1);
}

TEST_F(MainMenuTest, ARefusedAttemptOpensTheShopAndStaysOnTheMainScene) {
    struct Case {
        const char* what;
        int lives;
        bool accountBusy;
    };
    const Case cases[] = {{"no life left", 0, false}, {"an account request in flight", 3, true}};
    for (const Case& c : cases) {
        StoreLedger(c.lives, 10, std::to_string(T0 + 600));
        engine.LoadScene("MainScene");
        engine.Step(Frame);
        engine.Step(Frame);
        if (c.accountBusy) {
            SignIn()->busy = true;
            // The shared button ignores taps while a request runs; the controller itself refuses too.
            engine.FindFirst<MainMenuController>()->OnPlayClicked();
            engine.Step(Frame);
        } else {
            Tap(OnPlay, OnPlay);
        }
        EXPECT_EQ(SceneName(), "MainScene") << c.what;
        const auto overlay = EconomyOverlay::Current();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->DialogOpen()) << c.what;
        EXPECT_EQ(overlay->Description()->Text(), MainMenuController::NoLivesText) << c.what;
        Data::AccountState::Register({});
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
