// The whole game in account mode against the real mendrel-server behind a proxy that loses, holds and
// garbles replies: a purchase whose reply is lost is charged once however the player taps; a server
// whose database was replaced ends the session with a word to the player.
#include <gtest/gtest.h>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/TransitionManager.h"
#include "Data/AccountClient.h"
#include "Data/MendrelEconomy.h"
#include "GameLogic/MoveCounter.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Image.h"
#include "Online/GameFixture.h"
#include "Support/FaultProxy.h"
#include "Tools/LocalServer.h"
#include "Tools/ShotSession.h"
#include "UI/EconomyOverlay.h"
#include "UI/Shell/GameShell.h"
#include "UI/PurchaseButton.h"

namespace Match3::Data {
namespace {

using Testing::FaultProxy;

class HardLuckTest : public Testing::GameFixture {
protected:
    // The game talks to the server through the proxy.
    void SetUp() override {
        GameFixture::SetUp();
        authority = std::make_unique<Testing::TestAuthority>(dir / "proxy");
        proxy = std::make_unique<FaultProxy>(*authority, server->Address(), server->Authority());
        UseServer(proxy->Base(), authority->caFile);
    }
    void TearDown() override {
        proxy.reset();
        GameFixture::TearDown();
    }

    // One action sent as the game sends it, awaited.
    bool Act(Tools::ShotSession& game, const std::string& action) {
        std::optional<bool> result;
        AccountClient::Current()->Action(action, "", [&](bool ok) { result = ok; });
        return Await(game, [&] { return result.has_value(); }) && *result;
    }
    // Signs up on the home screen and starts level 1 through the play button.
    void SignUpAndPlay(Tools::ShotSession& game) {
        SignUp(game);
        if (HasFatalFailure()) return;
        game.TapButton("OYNA  \xC2\xB7  BOLUM 1");
        ASSERT_TRUE(Settle(game));
        ASSERT_EQ(game.GetEngine().ActiveScene().Name(), Core::TransitionManager::LevelSceneName);
        ASSERT_TRUE(game.StepUntilIdle());
    }
    // The ids of the actions (`action` with `sku`) that reached the server.
    std::vector<std::string> Sent(const std::string& action, const std::string& sku = "") const {
        std::vector<std::string> ids;
        for (const auto& seen : proxy->Forwarded()) {
            if (seen.route != "action") continue;
            const auto body = Platform::JsonMapper::FromJson<ActionBody>(seen.body);
            if (body && body->action == action && body->sku == sku) ids.push_back(body->id);
        }
        return ids;
    }
    std::vector<std::string> Bought(const std::string& sku) const { return Sent("buy", sku); }
    void WinLostThenLeft(FaultProxy::Mode fault);
    int ServerDiamonds(Tools::ShotSession& game) {
        std::optional<bool> done;
        AccountClient::Current()->RefreshProfile([&](bool ok) { done = ok; });
        EXPECT_TRUE(Await(game, [&] { return done.has_value(); }));
        return AccountClient::Current()->Profile()->diamonds;
    }
    static float Alpha(const std::shared_ptr<Platform::Button>& button) {
        return button->Object().GetComponent<Platform::Image>()->GetColor().a;
    }

    std::unique_ptr<Testing::TestAuthority> authority;
    std::unique_ptr<FaultProxy> proxy;
};

TEST_F(HardLuckTest, ALostReplyToFiveMoreMovesChargesOnceHoweverThePlayerTaps) {
    Tools::ShotSession game(Tools::ShotSession::Setup{});
    SignUpAndPlay(game);
    const auto counter = game.GetEngine().FindFirst<GameLogic::MoveCounter>();
    ASSERT_NE(counter, nullptr);
    const int moves = counter->MovesRemaining();
    Core::EventBus::Publish(Core::GameLostEvent{});
    game.Step(3);

    // While the purchase is in flight its button is dimmed and a second tap sends nothing.
    proxy->SetMode(FaultProxy::Mode::Hold);
    game.TapButton(UI::EconomyOverlay::ContinueLabel);
    ASSERT_TRUE(Await(game, [&] { return proxy->Holding() == 1; }));
    const auto button = game.FindButton(UI::EconomyOverlay::ContinueLabel);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Alpha(button), UI::PurchaseButton::InactiveAlpha);
    game.TapButton(UI::EconomyOverlay::ContinueLabel);

    // The reply is lost: the connection dialog lies over the failure dialog, so the same spot
    // reaches the dialog and not the purchase under it.
    proxy->SetMode(FaultProxy::Mode::Drop);
    proxy->Release();
    ASSERT_TRUE(Settle(game));
    const auto shell = UI::GameShell::Current();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->ConnectionDialog(), nullptr);
    EXPECT_EQ(Alpha(button), UI::PurchaseButton::InactiveAlpha) << "the purchase waits for its retry";
    game.TapButton(UI::EconomyOverlay::ContinueLabel);
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(Bought("moves5").size(), 1u);

    proxy->SetMode(FaultProxy::Mode::Pass);
    game.TapButton("YENIDEN DENE");
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(shell->ConnectionDialog(), nullptr);
    EXPECT_EQ(counter->MovesRemaining(), moves + 5);
    const auto ids = Bought("moves5");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]) << "the retry is the same purchase";
    EXPECT_EQ(MendrelEconomy::Diamonds(), 80);
    EXPECT_EQ(ServerDiamonds(game), 80);
    const auto rocket = game.FindButton(UI::EconomyOverlay::RocketLabel);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(Alpha(rocket), 1.0f) << "purchases are open again";
}

// The same for the store's refill whose reply comes back garbled: the store stays under the
// connection dialog, and the retry is the one charge.
TEST_F(HardLuckTest, AGarbledReplyToARefillInTheStoreChargesOnce) {
    Tools::ShotSession game(Tools::ShotSession::Setup{});
    SignUpAndPlay(game);
    ASSERT_TRUE(Act(game, "lose"));
    ASSERT_EQ(MendrelEconomy::Lives(), 4);
    game.TapButton(UI::EconomyOverlay::StoreLabel);
    proxy->SetMode(FaultProxy::Mode::Garble);
    game.TapButton(UI::EconomyOverlay::RefillLabel);
    ASSERT_TRUE(Settle(game));
    const auto shell = UI::GameShell::Current();
    ASSERT_NE(shell->ConnectionDialog(), nullptr);
    game.TapButton(UI::EconomyOverlay::RefillLabel);
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(Bought("refill").size(), 1u);
    proxy->SetMode(FaultProxy::Mode::Pass);
    game.TapButton("YENIDEN DENE");
    ASSERT_TRUE(Settle(game));
    const auto ids = Bought("refill");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    const auto overlay = UI::EconomyOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->DialogOpen()) << "the store is still there";
    EXPECT_EQ(overlay->Notice()->Text(), "Canlar doldu.");
    EXPECT_EQ(MendrelEconomy::Lives(), 5);
    EXPECT_EQ(ServerDiamonds(game), 60);
}

// The server loses its database mid-level: the win is refused with the server's reason, and the
// player lands on the home screen told why, as a guest again.
TEST_F(HardLuckTest, ASessionTheServerNoLongerKnowsEndsWithTheReasonShown) {
    Tools::ShotSession game(Tools::ShotSession::Setup{});
    SignUpAndPlay(game);
    const int port = server->Port();
    server.reset();
    server = std::make_unique<Tools::LocalServer>(MENDREL_SERVER_BINARY, dir / "new-database", port);
    proxy->SetUpstream(server->Address(), server->Authority());

    Core::EventBus::Publish(Core::GameWonEvent{});
    ASSERT_TRUE(Await(game, [&] {
        return !AccountClient::LoggedIn() &&
               game.GetEngine().ActiveScene().Name() == Core::TransitionManager::MainSceneName;
    }));
    game.Step(5);
    const auto shell = UI::GameShell::Current();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->Message(), nullptr) << "a dialog tells the player";
    EXPECT_EQ(shell->Message()->Text(), "Oturum gecersiz. Cikis yapip yeniden giris yap.");
    game.TapButton("GERI");
    EXPECT_TRUE(shell->HomeShown());
}

// The server has no lives left for the player while the mirror on the device still shows five: the
// refused start brings the player home with the server's reason, and the mirror catches up.
TEST_F(HardLuckTest, AStartTheServerRefusesShowsItsReasonAndRefreshesTheMirror) {
    Tools::ShotSession game(Tools::ShotSession::Setup{});
    SignUp(game);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Act(game, "start"));
        ASSERT_TRUE(Act(game, "lose"));
    }
    ASSERT_EQ(AccountClient::Current()->Profile()->lives, 0);
    MendrelEconomy::ApplyServer(5, 100, 0);  // the mirror of an older reply
    game.TapButton("OYNA  \xC2\xB7  BOLUM 1");
    ASSERT_TRUE(Await(game, [&] {
        return !AccountClient::Busy() &&
               game.GetEngine().ActiveScene().Name() == Core::TransitionManager::MainSceneName;
    }));
    game.Step(5);
    const auto shell = UI::GameShell::Current();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->Message(), nullptr);
    EXPECT_EQ(shell->Message()->Text(), "Can kalmadi. Yenilenmesini bekleyebilir veya elmas kullanabilirsin.");
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(MendrelEconomy::Lives(), 0);
}

// A won level's "win" is lost (its reply, or the request itself) and the player leaves through ANA
// MENU: the win is sent again, with its id, before the next request, so it counts once and the
// attempt costs no life.
TEST_F(HardLuckTest, AWinWhoseReplyWasLostIsSentAgainAfterTheMainMenuWithItsId) {
    WinLostThenLeft(FaultProxy::Mode::Drop);
}

TEST_F(HardLuckTest, AWinThatNeverReachedTheServerIsSentAfterTheMainMenuAndCostsNoLife) {
    WinLostThenLeft(FaultProxy::Mode::Cut);
}

void HardLuckTest::WinLostThenLeft(FaultProxy::Mode fault) {
    Tools::ShotSession game(Tools::ShotSession::Setup{});
    SignUpAndPlay(game);
    proxy->SetMode(fault);
    PlayToTheWin(game);
    ASSERT_TRUE(Await(game, [] { return UI::GameShell::Current() && UI::GameShell::Current()->ConnectionDialog(); }));
    proxy->SetMode(FaultProxy::Mode::Pass);
    game.TapButton("ANA MENU");
    ASSERT_TRUE(Settle(game));
    game.Wait(0.5f);
    ASSERT_EQ(game.GetEngine().ActiveScene().Name(), Core::TransitionManager::MainSceneName);
    EXPECT_TRUE(AccountClient::Current()->HasUnanswered());

    game.TapButton("HESAP");
    game.TapButton("SUNUCUDAN YENILE");
    ASSERT_TRUE(Settle(game));
    EXPECT_FALSE(AccountClient::Current()->HasUnanswered());
    const auto wins = Sent("win");
    ASSERT_EQ(wins.size(), fault == FaultProxy::Mode::Drop ? 2u : 1u);
    EXPECT_EQ(wins.front(), wins.back());
    const auto& profile = *AccountClient::Current()->Profile();
    EXPECT_EQ(profile.level, 2);
    EXPECT_EQ(profile.lives, 5);
    EXPECT_EQ(profile.wins, 1);
    EXPECT_EQ(MendrelEconomy::Lives(), 5);
}

// While a request runs the player sees that the game waits for the server, and taps on buttons wait.
TEST_F(HardLuckTest, ARunningRequestShowsTheBusySignAndButtonsWait) {
    Tools::ShotSession game(Tools::ShotSession::Setup{});
    SignUp(game);
    const auto shell = UI::GameShell::Current();
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->BusySign()->ActiveSelf());
    game.TapButton("HESAP");
    proxy->SetMode(FaultProxy::Mode::Hold);
    game.TapButton("SUNUCUDAN YENILE");
    ASSERT_TRUE(Await(game, [&] { return proxy->Holding() == 1; }));
    EXPECT_TRUE(shell->BusySign()->ActiveSelf());
    const auto label = shell->BusySign()->GetTransform().Children().front()->GetComponent<Platform::TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "Sunucuya baglaniliyor...");
    game.TapButton("GERI");
    EXPECT_FALSE(shell->HomeShown()) << "the tap waited";
    proxy->Release();
    ASSERT_TRUE(Settle(game));
    EXPECT_FALSE(shell->BusySign()->ActiveSelf());
}

}  // namespace
}  // namespace Match3::Data
