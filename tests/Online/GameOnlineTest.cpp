// The whole game in account mode against the real mendrel-server: the play button starts the attempt
// on the server, a won level is recorded by the server and shows the victory screen with the new
// progress, a toolbar booster is bought and placed, and after a loss the failure dialog's five moves
// are bought and leaving costs the life, all through the real buttons.
#include <gtest/gtest.h>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/TransitionManager.h"
#include "Data/AccountClient.h"
#include "Data/MendrelEconomy.h"
#include "Data/SaveSystem.h"
#include "GameLogic/MoveCounter.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Online/GameFixture.h"
#include "Tools/ShotSession.h"
#include "UI/EconomyOverlay.h"
#include "UI/Shell/GameShell.h"

namespace Match3::Data {
namespace {

class GameOnlineTest : public Testing::GameFixture {
protected:
    static const AccountProfile& Profile() { return *AccountClient::Current()->Profile(); }
    static std::string Play(int level) { return "OYNA  \xC2\xB7  BOLUM " + std::to_string(level); }

};

TEST_F(GameOnlineTest, PlayWinLoseAndContinueGoThroughTheServer) {
    Tools::ShotSession game(Tools::ShotSession::Setup{});
    SignUp(game);
    ASSERT_FALSE(HasFatalFailure());

    // The play button opens the attempt on the server and loads the level.
    game.TapButton(Play(1));
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(game.GetEngine().ActiveScene().Name(), Core::TransitionManager::LevelSceneName);
    EXPECT_EQ(Profile().active, 1);
    ASSERT_TRUE(game.StepUntilIdle());

    // The level is won through the board's own input, on the attempt the server opened: the win's
    // moves, replayed by the server, are paid and the victory screen shows.
    ASSERT_TRUE(AccountClient::Current()->Attempt());
    EXPECT_EQ(AccountClient::Current()->Attempt()->level, 1);
    PlayToTheWin(game);
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(Profile().level, 2);
    EXPECT_EQ(Profile().active, 0);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 105);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 2);
    ASSERT_NE(UI::GameShell::Current(), nullptr);
    ASSERT_NE(UI::GameShell::Current()->Dialog(), nullptr);

    // Level 2 is lost; five more moves are bought from the failure dialog, then the player leaves.
    Core::TransitionManager::LoadMainScene(game.GetEngine());
    game.Wait(0.5f);
    game.TapButton(Play(2));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.StepUntilIdle());
    // A rocket bought from the toolbar and placed on a cube: bought and used on the server.
    game.TapButton(UI::EconomyOverlay::RocketLabel);
    game.TapCell({3, 3});
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.StepUntilIdle());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 95);
    ASSERT_TRUE(Profile().inventory);
    EXPECT_EQ(Profile().inventory->rocket, 0);

    const auto counter = game.GetEngine().FindFirst<GameLogic::MoveCounter>();
    ASSERT_NE(counter, nullptr);
    const int moves = counter->MovesRemaining();
    Core::EventBus::Publish(Core::GameLostEvent{});
    game.Step(3);
    game.TapButton(UI::EconomyOverlay::ContinueLabel);
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(MendrelEconomy::Diamonds(), 75);
    EXPECT_EQ(counter->MovesRemaining(), moves + 5);
    EXPECT_EQ(MendrelEconomy::Lives(), 5);

    Core::EventBus::Publish(Core::GameLostEvent{});
    game.Step(3);
    game.TapButton(UI::EconomyOverlay::CloseLabel);
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(Await(game, [] { return Profile().lives == 4; }));
    EXPECT_EQ(MendrelEconomy::Lives(), 4);
    EXPECT_EQ(Profile().active, 0);
    EXPECT_EQ(game.GetEngine().ActiveScene().Name(), Core::TransitionManager::MainSceneName);
}

}  // namespace
}  // namespace Match3::Data
