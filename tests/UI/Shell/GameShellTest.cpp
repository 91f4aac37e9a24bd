// The shell's frame: the home screen, pause and resume (button and back key), the victory screen,
// the connection dialog and the play action, on the real scenes through the real buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Data/AccountEvents.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/Particles/ScreenParticles.h"
#include "Platform/SoftwareRender/FrameLayer.h"
#include "Platform/Storage/PreferenceStore.h"
#include "UI/EstateArt.h"
#include "UI/Shell/ShellFixture.h"
#include "UI/Shell/VictoryScreen.h"
#include "UI/ShellLink.h"

namespace Match3::UI {
namespace {

constexpr const char* PauseLabel = "DURAKLAT";

class GameShellTest : public Testing::ShellFixture {
protected:
    void StartLevel() {
        Boot("MainScene");
        TapButton("OYNA  \xC2\xB7  BOLUM " + std::to_string(Data::SaveSystem::GetCurrentLevel()));
        ASSERT_EQ(SceneName(), "LevelScene");
        Step(3);
    }
    float TimeScale() { return game.GetTime().TimeScale(); }
};

TEST_F(GameShellTest, TheHomeScreenCoversTheMainSceneWithItsStatus) {
    Data::SaveSystem::SaveCurrentLevel(12);
    Store().SetInt(Data::MendrelRewards::StarsKey, 4);
    Store().SetInt(Data::MendrelRewards::StreakKey, 10);
    StoreLedger(3, 77, std::to_string(T0 + 900));
    Boot("MainScene");
    const auto shell = Shell();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(GameShell::Blocked());
    EXPECT_TRUE(EconomyOverlay::BlockBoard());
    EXPECT_TRUE(shell->HomeShown());
    EXPECT_EQ(shell->PauseButton(), nullptr);
    // Below five lives the next life's countdown stands beside them, as in a level.
    const std::string lives = EconomyOverlay::LivesText(3, Data::MendrelEconomy::SecondsToLife());
    ASSERT_GT(Data::MendrelEconomy::SecondsToLife(), 0);
    EXPECT_EQ(lives.substr(0, 9), "CAN 3/5  ");
    EXPECT_EQ(shell->Status()->Text(), lives + "     ELMAS 77\nYILDIZ 4  \xC2\xB7  SERI 10/10  SUPER KURE!");
    EXPECT_TRUE(Shows(shell->Home(), "MENDREL MATCH"));
    for (const char* label : {"HESAP", "AYARLAR", "ELMAS AL - WHATSAPP", "OYNA  \xC2\xB7  BOLUM 12", "ODULLER",
                              "GELISTIR", "KLAN / LIG"}) {
        EXPECT_NE(FindButton(label), nullptr) << label;
    }
    EXPECT_EQ(FindButton("YENI SURUM - GUNCELLE"), nullptr) << "no release client: no update notice";
    // The status follows the ledgers every frame.
    Data::MendrelEconomy::GrantDemo(3);
    Step();
    EXPECT_EQ(shell->Status()->Text().substr(0, lives.size() + 13), lives + "     ELMAS 80");
}

TEST_F(GameShellTest, TheSubtitleSwitchesEverySixRenovations) {
    struct Case {
        int renovations;
        const char* subtitle;
    };
    const Case cases[] = {{0, "AKDENIZ KONAGI"}, {5, "AKDENIZ KONAGI"},  {6, "TURKUAZ LIMAN"},
                          {11, "TURKUAZ LIMAN"}, {12, "AKDENIZ KONAGI"}, {17, "AKDENIZ KONAGI"}};
    for (const Case& c : cases) {
        Store().SetInt(Data::MendrelRewards::RenovationsKey, c.renovations);
        if (SceneName() != "MainScene") {
            Boot("MainScene");
        } else {
            game.LoadScene("MainScene");
            Step(3);
        }
        EXPECT_TRUE(Shows(Shell()->Home(), c.subtitle)) << c.renovations;
        EXPECT_FALSE(Shows(Shell()->Home(), c.subtitle == std::string("TURKUAZ LIMAN") ? "AKDENIZ KONAGI"
                                                                                         : "TURKUAZ LIMAN"))
            << c.renovations;
    }
}

TEST_F(GameShellTest, TheSubtitleFollowsARenovationWithoutAReload) {
    Store().SetInt(Data::MendrelRewards::RenovationsKey, 5);
    Boot("MainScene");
    ASSERT_TRUE(Shows(Shell()->Home(), "AKDENIZ KONAGI"));
    Store().SetInt(Data::MendrelRewards::RenovationsKey, 6);
    Step();
    EXPECT_TRUE(Shows(Shell()->Home(), "TURKUAZ LIMAN"));
    EXPECT_FALSE(Shows(Shell()->Home(), "AKDENIZ KONAGI"));
}

TEST_F(GameShellTest, PauseAndResumeByButtonAndBackKey) {
    StartLevel();
    const auto shell = Shell();
    ASSERT_TRUE(shell->InLevel());
    EXPECT_FALSE(GameShell::Blocked());
    EXPECT_FALSE(shell->HomeShown());
    EXPECT_EQ(FindButton("DEVAM ET"), nullptr) << "the pause menu is hidden";
    ASSERT_NE(FindButton(PauseLabel), nullptr);

    const auto pauseButton = [this] { TapButton(PauseLabel); };
    const auto resumeButton = [this] { TapButton("DEVAM ET"); };
    const auto back = [this] { Escape(); };
    const struct {
        const char* what;
        std::function<void()> act;
        bool paused;
    } steps[] = {
        {"the pause button pauses", pauseButton, true},
        {"the back key resumes", back, false},
        {"the back key pauses", back, true},
        {"the play button resumes", resumeButton, false},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(GameShell::Blocked(), s.paused) << s.what;
        EXPECT_EQ(shell->HomeShown(), s.paused) << s.what;
        EXPECT_EQ(shell->PauseButton()->ActiveSelf(), !s.paused) << s.what;
        EXPECT_EQ(TimeScale(), s.paused ? 0.0f : 1.0f) << s.what;
        EXPECT_EQ(EconomyOverlay::BlockBoard(), s.paused) << s.what;
    }

    // Resume brings back the time scale that was in force, not always 1.
    game.GetTime().SetTimeScale(0.5f);
    shell->Pause();
    EXPECT_EQ(TimeScale(), 0.0f);
    shell->Pause();  // a second pause while paused changes nothing
    shell->Resume();
    EXPECT_EQ(TimeScale(), 0.5f);
}

TEST_F(GameShellTest, GoingToTheBackgroundPausesTheLevelAndComingBackResumesIt) {
    StartLevel();
    const auto shell = Shell();
    auto& input = game.GetInput();
    const auto background = [&] {
        input.WentToBackground();
        Step();
    };
    const auto foreground = [&] {
        input.FocusGained();
        Step();
    };
    background();
    EXPECT_TRUE(shell->HomeShown()) << "the background pauses as the back key does";
    EXPECT_EQ(TimeScale(), 0.0f);
    foreground();
    EXPECT_FALSE(shell->HomeShown()) << "back in front the level goes on";
    EXPECT_EQ(TimeScale(), 1.0f);

    // A pause of the player's own outlasts the trip to the background.
    Escape();
    ASSERT_TRUE(shell->HomeShown());
    background();
    foreground();
    EXPECT_TRUE(shell->HomeShown());
    // And a window that only regains focus resumes nothing.
    Escape();
    Escape();
    ASSERT_TRUE(shell->HomeShown());
    foreground();
    EXPECT_TRUE(shell->HomeShown());
}

TEST_F(GameShellTest, WhileBlockedPauseAndTheBackKeyDoNothing) {
    StartLevel();
    const auto shell = Shell();
    // A dialog opened from the pause menu hides the home screen: the back key leaves it alone.
    TapButton(PauseLabel);
    TapButton("AYARLAR");
    ASSERT_NE(shell->Dialog(), nullptr);
    Escape();
    EXPECT_NE(shell->Dialog(), nullptr);
    EXPECT_TRUE(GameShell::Blocked());
    EXPECT_EQ(TimeScale(), 0.0f);
    // Resume closes it as well.
    shell->Resume();
    Step();
    EXPECT_EQ(shell->Dialog(), nullptr);
    EXPECT_FALSE(GameShell::Blocked());

    // Over the victory screen and the connection dialog neither Pause nor the back key acts.
    shell->Victory(1);
    Step();
    EXPECT_FALSE(shell->PauseButton()->ActiveSelf());
    shell->Pause();
    Escape();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(shell->HomeShown());
    EXPECT_TRUE(Shows(shell->Dialog(), "BOLUM 1\nTAMAMLANDI!"));

    int retries = 0;
    shell->NetworkFailure("Sunucu yanit vermedi.", [&retries] { ++retries; });
    Step();
    shell->Pause();
    Escape();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Shows(shell->Dialog(), "BAGLANTI"));
}

TEST_F(GameShellTest, TheShellsTweensAndButtonFeelRunUnderAPause) {
    StartLevel();
    TapButton(PauseLabel);
    ASSERT_EQ(TimeScale(), 0.0f);
    TapButton("ODULLER");
    const auto dialog = Shell()->Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(dialog->GetTransform().LocalScale().x, 1.0f) << "the dialog grows in from 0.92";
    Wait(0.3f);
    EXPECT_NEAR(dialog->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // A held button shrinks to 0.94 at a time scale of 0.
    Platform::LayoutRect rect;
    const auto back = FindButton("GERI", &rect);
    ASSERT_NE(back, nullptr);
    game.GetInput().PointerDown({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    Wait(0.2f);
    EXPECT_NEAR(back->GetTransform().LocalScale().x, 0.94f, 1e-3f);
    game.GetInput().PointerUp({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    Wait(0.3f);
    EXPECT_EQ(Shell()->Dialog(), nullptr);
    EXPECT_TRUE(Shell()->HomeShown()) << "back to the pause menu";
}

TEST_F(GameShellTest, LeavingTheLevelWhilePausedLeavesTheNextSceneRunning) {
    StartLevel();
    TapButton(PauseLabel);
    ASSERT_EQ(TimeScale(), 0.0f);
    game.LoadScene("MainScene");  // as a sign-out or a connection dialog's way home does
    Step(3);
    EXPECT_EQ(SceneName(), "MainScene");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(GameShell::Blocked()) << "the new home screen covers the main scene";
}

// The account side only announces a refused start or an ended session; the shell takes the player home.
TEST_F(GameShellTest, ARefusedStartOrAnEndedSessionReturnsFromTheLevelToTheMainScene) {
    for (const bool signedOut : {false, true}) {
        StartLevel();
        if (signedOut) {
            Core::EventBus::Publish(Data::SignedOutEvent{});
        } else {
            Core::EventBus::Publish(Data::AttemptRefusedEvent{});
        }
        EXPECT_EQ(SceneName(), "LevelScene") << "the switch waits for the frame's end";
        Step();
        EXPECT_EQ(SceneName(), "MainScene") << signedOut;
        Step(2);
        ASSERT_NE(Shell(), nullptr);
        EXPECT_TRUE(Shell()->HomeShown());
    }
}

TEST_F(GameShellTest, AShellThatGoesTakesWhatItBuilt) {
    StartLevel();
    TapButton(PauseLabel);
    Shell()->Destroy();
    Step(2);
    EXPECT_EQ(Shell(), nullptr);
    EXPECT_FALSE(GameShell::Blocked());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(game.FindObject(GameShell::CanvasName), nullptr);
    EXPECT_EQ(game.FindFirst<EstateArt>(), nullptr);
    EXPECT_EQ(FindButton(PauseLabel), nullptr);
    EXPECT_EQ(ShellLink::Current(), nullptr) << "the level interface falls back to its own popups";
}

// Counters at the 32-bit limit stay there through a won level and a renovation instead of wrapping.
TEST_F(GameShellTest, CountersAtTheirLimitSaturateThroughAWinAndARenovation) {
    constexpr int Max = std::numeric_limits<int>::max();
    for (const char* key : {Data::MendrelRewards::StarsKey, Data::MendrelRewards::WinsKey,
                            Data::MendrelRewards::StreakKey, Data::MendrelRewards::RenovationsKey,
                            Data::MendrelRewards::ChestsKey}) {
        Store().SetInt(key, Max);
    }
    StartLevel();
    Core::EventBus::Publish(Core::GameWonEvent{});
    Step(3);
    ASSERT_NE(Shell()->Dialog(), nullptr);
    Wait(VictoryScreen::SettleSeconds);
    EXPECT_NE(Texts(Shell()->Dialog()).at(1).find("Galibiyet serisi: 2147483647 / 10"), std::string::npos)
        << Texts(Shell()->Dialog()).at(1);
    EXPECT_EQ(Data::MendrelRewards::Stars(), Max);
    EXPECT_EQ(Data::MendrelRewards::Wins(), Max);
    EXPECT_EQ(Data::MendrelRewards::Streak(), Max);
    TapButton("ANA MENU");
    Step(3);
    TapButton("GELISTIR");
    TapButton("3 YILDIZLA GELISTIR");
    EXPECT_EQ(Data::MendrelRewards::Renovations(), Max);
    EXPECT_EQ(Data::MendrelRewards::Stars(), Max - 3);
}

// A guest's win that the disk refused to keep says so on the victory screen; a kept one does not.
TEST_F(GameShellTest, AWinThatCouldNotBeSavedSaysSoOnTheVictoryScreen) {
    for (const bool refused : {false, true}) {
        Testing::TempDir folder;
        // A folder that cannot be made: its parent is a plain file.
        std::ofstream(folder / "plain") << "x";
        const auto file = refused ? folder / "plain" / "prefs.json" : folder / "prefs.json";
        Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(file));
        StartLevel();
        Core::EventBus::Publish(Core::GameWonEvent{});
        Step(3);
        ASSERT_NE(Shell()->Dialog(), nullptr) << refused;
        EXPECT_EQ(Shows(Shell()->Dialog(), GameShell::UnsavedText), refused);
        game.LoadScene("MainScene");
        Step(3);
    }
}

TEST_F(GameShellTest, VictoryLeadsToTheNextLevelOrAfterTheLastToTheMainScene) {
    // After level 7 (progress already moved on) the next level starts with an admitted attempt.
    Data::SaveSystem::SaveCurrentLevel(7);
    StartLevel();
    Data::MendrelEconomy::Win();  // the attempt of level 7 settles
    Data::SaveSystem::UnlockNextLevel();
    Shell()->Victory(7);
    Wait(VictoryScreen::SettleSeconds);
    EXPECT_TRUE(GameShell::Blocked());
    EXPECT_TRUE(Shows(Shell()->Dialog(), "+1 YILDIZ     +5 ELMAS\nGalibiyet serisi: 0 / 10\n10 galibiyet: Super Kure\n1 / 2 / 3 seri: baslangic guclendiricileri"));
    TapButton("SIRADAKI: BOLUM 8");
    EXPECT_EQ(SceneName(), "LevelScene");
    Data::MendrelEconomy::Lose();
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 4) << "the next level's attempt was admitted";

    // After level 40 the button names the end and goes home without taking an attempt.
    StoreLedger(5, 100, "0");
    Data::SaveSystem::SaveCurrentLevel(40);
    Store().SetInt(Data::MendrelRewards::StreakKey, 10);
    Shell()->Victory(40);
    Wait(VictoryScreen::SettleSeconds);
    EXPECT_TRUE(Shows(Shell()->Dialog(), "BOLUM 40\nTAMAMLANDI!"));
    EXPECT_NE(Texts(Shell()->Dialog()).at(1).find("SUPER KURE ETKIN: IKI RENK TEMIZLER"), std::string::npos);
    TapButton("40 BOLUM TAMAMLANDI");
    EXPECT_EQ(SceneName(), "MainScene");
    Data::MendrelEconomy::Lose();
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 5) << "no attempt was started";
}

// The reward and the streak count up from nothing as the stars fly in, the last star's landing bursts,
// and then everything ends: the exact lines of the win, and a screen that draws no new frame.
TEST_F(GameShellTest, TheVictoryCountsUpToTheExactLinesBurstsAndThenStandsStill) {
    Store().SetInt(Data::MendrelRewards::StreakKey, 6);
    StartLevel();
    Shell()->Victory(2);
    Step();
    const std::string tail = "\n10 galibiyet: Super Kure\n1 / 2 / 3 seri: baslangic guclendiricileri";
    EXPECT_EQ(Texts(Shell()->Dialog()).at(1), "+0 YILDIZ     +0 ELMAS\nGalibiyet serisi: 0 / 10" + tail);
    std::set<std::string> shown;
    bool burst = false;
    for (float t = 0.0f; t < VictoryScreen::SettleSeconds; t += Frame) {
        Step();
        shown.insert(Texts(Shell()->Dialog()).at(1));
        const auto layer = game.FindFirst<Platform::ScreenParticles>();
        burst = burst || (layer && layer->Playing());
    }
    EXPECT_GT(shown.size(), 4u) << "the numbers count up";
    EXPECT_TRUE(burst);
    EXPECT_EQ(Texts(Shell()->Dialog()).at(1), "+1 YILDIZ     +5 ELMAS\nGalibiyet serisi: 6 / 10" + tail);
    const auto layer = game.FindFirst<Platform::ScreenParticles>();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->Playing());
    game.RenderNow();
    Step();
    game.RenderNow();
    EXPECT_TRUE(game.GetGraphics().Layer().Unchanged()) << "the settled victory draws no new frame";
}

TEST_F(GameShellTest, WithoutALifeThePlayButtonOpensTheShop) {
    StoreLedger(0, 10, std::to_string(T0 + 600));
    Boot("MainScene");
    TapButton("OYNA  \xC2\xB7  BOLUM 1");
    EXPECT_EQ(SceneName(), "MainScene");
    const auto overlay = EconomyOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->DialogOpen());
    EXPECT_EQ(overlay->Description()->Text(), GameShell::NoLivesText);

    // While an account request is in flight the play button does nothing at all.
    overlay->ShowShop("");
    TapButton("KAPAT / ANA MENU");
    StoreLedger(5, 10, "0");
    SignIn()->busy = true;
    TapButton("OYNA  \xC2\xB7  BOLUM 1");
    EXPECT_EQ(SceneName(), "MainScene");
}

TEST_F(GameShellTest, TheConnectionDialogRetriesAndPutsBackWhatWasShown) {
    struct Case {
        const char* what;
        bool inLevel;
    };
    for (const Case c : {Case{"over the home screen", false}, Case{"over play", true}}) {
        if (c.inLevel) {
            StartLevel();
        } else {
            Boot("MainScene");
        }
        const auto shell = Shell();
        const bool blocked = GameShell::Blocked();
        const bool home = shell->HomeShown();
        int retries = 0;
        shell->NetworkFailure("Zaman asimi.", [&retries] { ++retries; });
        Step();
        EXPECT_TRUE(GameShell::Blocked()) << c.what;
        EXPECT_EQ(shell->HomeShown(), home) << c.what << ": what lies under it stays as it was";
        EXPECT_TRUE(Shows(shell->Dialog(), "Zaman asimi.\nKaydin silinmedi. Tekrar deneme ayni islem kimligini kullanir."))
            << c.what;
        TapButton("YENIDEN DENE");
        EXPECT_EQ(retries, 1) << c.what;
        EXPECT_EQ(shell->Dialog(), nullptr) << c.what;
        EXPECT_EQ(GameShell::Blocked(), blocked) << c.what;
        EXPECT_EQ(shell->HomeShown(), home) << c.what;
        // Its other way out is the main scene.
        shell->NetworkFailure("Zaman asimi.", {});
        Step();
        TapButton("ANA MENU");
        EXPECT_EQ(SceneName(), "MainScene") << c.what;
        game.LoadScene("MainScene");
        Step(3);
    }
}

}  // namespace
}  // namespace Match3::UI
