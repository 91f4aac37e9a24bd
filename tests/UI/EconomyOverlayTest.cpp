// The in-level store: arming, placing and paying for boosters with every failure row, the failure
// dialog's continue and leave, refills, what blocks the board, the status texts and the chat link.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <optional>

#include "Core/TransitionManager.h"
#include "Data/GameSettings.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Storage/ResourceStore.h"
#include "Support/BoardPicture.h"
#include "UI/LevelInterfaceFixture.h"

namespace Match3::UI {
namespace {

using Grid::CellPos;
using Grid::CellType;

// (0, 0) red cube, (1, 1) box, (3, 2) TNT, (0, 3) stone; one matching swap: (2, 0) with (3, 0).
constexpr const char* StoreBoard = R"(
    s   s   s   s
    g   y   b   tnt
    b   bo  y   g
    r   r   b   r
)";

// Written out here rather than read from EconomyOverlay, so the arming cases check the wording
// itself and not only that two uses of one constant agree.
constexpr const char* Armed = "Yerlestirmek icin renkli bir tasa dokun. Iptal: ayni dugme.";
// Shared by the four refusals below that leave the booster armed: an obstacle, a power-up, a cell
// outside the board and a running turn.
constexpr const char* PickCube = "Renkli tas sec. Animasyonun bitmesini bekle.";

// Adds nothing to the base; it only gives these tests their own suite name. The engine, the
// ledger, the board and the tap helpers all come from LevelInterfaceFixture.
class EconomyOverlayTest : public Testing::LevelInterfaceFixture {};

// Arm works as a toggle on the pending booster: the same type again clears it, another type takes
// its place, and a price above the balance is refused. Each row plays its presses in order and
// then looks only at the end state.
TEST_F(EconomyOverlayTest, ArmingChecksThePriceTogglesAndReplacesWithoutPaying) {
    struct Arm {
        CellType type;
        int price;
    };
    struct Case {
        const char* what;
        int gems;
        std::vector<Arm> presses;
        std::optional<CellType> armed;
        // Compared only when something is left armed, so the prices in the two rows that end with
        // nothing armed are not checked.
        int price;
        const char* guidance;
    };
    const Case cases[] = {
        {"the same button again cancels", 100, {{CellType::HorizontalRocket, 10}, {CellType::HorizontalRocket, 10}},
         std::nullopt, 10, "Secim iptal edildi."},
        {"another booster replaces the armed one", 100, {{CellType::HorizontalRocket, 10}, {CellType::TNT, 20}},
         CellType::TNT, 20, Armed},
        {"exactly the price is enough", 15, {{CellType::Lightning, 15}}, CellType::Lightning, 15, Armed},
        {"too few diamonds arm nothing", 15, {{CellType::LightBall, 35}}, std::nullopt, 0, "Yeterli elmas yok."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row needs its own balance and level: the third row ends with a lightning armed,
        // while the fourth expects nothing armed after its refusal.
        SetLedger(5, c.gems);
        StartGame(StoreBoard);
        for (const Arm& press : c.presses) Overlay().Arm(press.type, press.price);
        EXPECT_EQ(Overlay().PendingBooster(), c.armed);
        if (c.armed) {
            EXPECT_EQ(Overlay().PendingPrice(), c.price);
        }
        EXPECT_EQ(Guidance(), c.guidance);
        EXPECT_EQ(Data::MendrelEconomy::Diamonds(), c.gems) << "arming never pays";
    }
}

// Follows one armed booster through the real buttons. The rocket armed from the toolbar is
// replaced by the light ball armed from the store, and neither costs anything until the tap on a
// cube.
TEST_F(EconomyOverlayTest, TheToolbarAndDialogButtonsArmTheirBoosters) {
    SetLedger(5, 100);
    StartGame(StoreBoard);
    TapButton(EconomyOverlay::RocketLabel);
    EXPECT_EQ(Overlay().PendingBooster(), CellType::HorizontalRocket);
    EXPECT_EQ(Overlay().PendingPrice(), 10);
    TapButton(EconomyOverlay::StoreLabel);
    EXPECT_TRUE(Overlay().DialogOpen());
    EXPECT_EQ(Overlay().Title()->Text(), EconomyOverlay::ShopTitle);
    // Nobody is signed in here, so the store opens with the guest wording, which says that no real
    // payment is taken.
    EXPECT_EQ(Notice(), "Misafir deneme bakiyesi - Gercek odeme alinmaz");
    TapButton(EconomyOverlay::LightBallLabel);
    EXPECT_FALSE(Overlay().DialogOpen()) << "arming closes the dialog";
    EXPECT_EQ(Overlay().PendingBooster(), CellType::LightBall);
    EXPECT_EQ(Overlay().PendingPrice(), 35);

    // Closing the store only closes it: the armed booster stays armed, and the next tap on a cube
    // places and pays it.
    TapButton(EconomyOverlay::StoreLabel);
    TapButton(EconomyOverlay::CloseLabel);
    EXPECT_FALSE(Overlay().DialogOpen());
    EXPECT_EQ(Overlay().PendingBooster(), CellType::LightBall);
    EXPECT_EQ(Guidance(), EconomyOverlay::ArmedGuidance);
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 100);
    Tap({0, 0});
    EXPECT_EQ(Model().GetCell(0, 0).Type, CellType::LightBall);
    // The light ball's 35 is the only payment: 100 - 35 = 65. The rocket it replaced never cost
    // its 10.
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 65);
}

// A booster armed during the last turn outlives the failure dialog: after five more moves the next
// tap on a cube places and pays it, and the guidance line said so all along.
TEST_F(EconomyOverlayTest, ABoosterArmedInTheLastTurnIsPlacedAfterFiveMoreMoves) {
    SetLedger(5, 100);
    ASSERT_TRUE(Data::MendrelEconomy::Begin());
    // With a single move the swap below uses up the level, so its turn ends in the failure dialog.
    StartGame(StoreBoard, 1);
    Swipe({2, 0}, {3, 0});
    // Armed before the turn is stepped to its end. Once the failure dialog is up, Arm refuses, as
    // the failure dialog test shows.
    TapButton(EconomyOverlay::BombLabel);
    ASSERT_EQ(Overlay().PendingBooster(), CellType::TNT);
    StepUntilSettled();
    ASSERT_TRUE(Overlay().IsFailureDialog());
    EXPECT_EQ(Overlay().PendingBooster(), CellType::TNT);
    TapButton(EconomyOverlay::ContinueLabel);
    ASSERT_FALSE(Overlay().DialogOpen());
    Step();
    EXPECT_EQ(Guidance(), EconomyOverlay::ArmedGuidance);
    // The five moves cost 20, so 100 becomes 80. The bomb is still unpaid and takes its own 20
    // only when it is placed, which leaves 60.
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 80);
    Tap({0, 0});
    EXPECT_EQ(Model().GetCell(0, 0).Type, CellType::TNT);
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 60);
    EXPECT_EQ(Overlay().PendingBooster(), std::nullopt);
}

// Placing is where a guest pays, so each row checks the cell, the balance and the armed booster
// together: either all three change or none does. The one exception is a balance that has fallen
// below the price, which leaves the board alone but drops the booster.
TEST_F(EconomyOverlayTest, AGuestPlacementPaysOnlyWhenTheBoardTakesIt) {
    struct Case {
        const char* what;
        CellPos cell;
        bool swipe;
        // 100 means that nothing is spent in between.
        int gemsBeforePlacing;  // the balance may fall between arming and placing
        bool busy;              // a turn runs
        CellType after;         // the cell afterwards
        bool stillArmed;
        int gemsAfter;
        const char* guidance;
    };
    const Case cases[] = {
        {"a tap on a cube", {0, 0}, false, 100, false, CellType::TNT, false, 80,
         "Guclendirici hazir. Dokun veya baska guclendiriciyle birlestir."},
        {"a swipe's start cell, without swapping", {0, 0}, true, 100, false, CellType::TNT, false, 80,
         "Guclendirici hazir. Dokun veya baska guclendiriciyle birlestir."},
        {"an obstacle", {1, 1}, false, 100, false, CellType::Box, true, 100, PickCube},
        {"a power-up", {3, 2}, false, 100, false, CellType::TNT, true, 100, PickCube},
        {"outside the board", {7, 7}, false, 100, false, CellType::Empty, true, 100, PickCube},
        {"while a turn runs", {0, 1}, false, 100, true, CellType::Blue, true, 100, PickCube},
        {"the balance fell below the price", {0, 0}, false, 19, false, CellType::Red, false, 19, "Elmas yetersiz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLedger(5, 100);
        StartGame(StoreBoard);
        // Arming happens at the full 100, so it succeeds in every row and any later refusal comes
        // from the placement itself.
        Overlay().Arm(CellType::TNT, 20);
        // Spent after arming, so the price has to be checked a second time on placing. For the
        // last row 100 - 19 = 81 is spent, which leaves 19, one short of the bomb's 20.
        if (c.gemsBeforePlacing < 100) {
            ASSERT_TRUE(Data::MendrelEconomy::Spend(100 - c.gemsBeforePlacing));
        }
        if (c.busy) {
            Core::BoosterPlacement::Register({});  // the swipe must start a turn, not place
            Swipe({2, 0}, {3, 0});
            // The overlay is registered again only once the swipe has started its turn; with it in
            // place earlier, the swipe's start cell would have taken the booster, as in the second
            // row.
            Core::BoosterPlacement::Register(UI::EconomyOverlay::Current());
            ASSERT_FALSE(Controller().CanSpendNow());
            // Called directly, so the refusal checked is the overlay's own and does not depend on
            // what becomes of a tap during a turn.
            Overlay().PlacePurchased(c.cell);
        } else if (c.swipe) {
            // Swipes to the right neighbour. For (0, 0) both cells are red cubes, and only the
            // start cell may turn into the booster.
            Swipe(c.cell, {c.cell.x + 1, c.cell.y});
        } else {
            Tap(c.cell);
        }
        EXPECT_EQ(Guidance(), c.guidance);
        EXPECT_EQ(Overlay().PendingBooster().has_value(), c.stillArmed);
        EXPECT_EQ(Data::MendrelEconomy::Diamonds(), c.gemsAfter);
        // (7, 7) has no cell to read, so the Empty in that row is never compared.
        if (Model().IsInBounds(c.cell.y, c.cell.x)) {
            // GetCell takes the row first, so y comes before x. In the busy row (0, 1) is read
            // while the turn is still running and must still be the blue cube.
            EXPECT_EQ(Model().GetCell(c.cell.y, c.cell.x).Type, c.after);
        }
        // Lets the turn finish before the moves are counted and the next row starts another level.
        if (c.busy) StepUntilIdle();
        // The level starts with 20 moves. The busy row's 19 comes from its matching swap, not from
        // the refused placement.
        EXPECT_EQ(MovesLeft(), c.busy ? 19 : 20) << "placing never spends a move";
    }
}

// For a signed-in player the account decides. A tap only sends a request, and the board, the armed
// booster and the guidance change when the answer arrives. The test keeps each request's callback
// and answers it by hand, first with a refusal and then with a yes.
TEST_F(EconomyOverlayTest, ASignedInPlacementWaitsForTheAccount) {
    SetLedger(5, 0);
    StartGame(StoreBoard);
    auto session = SignIn();
    session->owned.bomb = 1;
    Overlay().Arm(CellType::TNT, 20);
    ASSERT_EQ(Overlay().PendingBooster(), CellType::TNT) << "an owned bomb is armed at any balance";
    // The second press cancels the bomb, so the lightning is refused with nothing armed and the
    // press after it arms the bomb afresh instead of toggling it off.
    Overlay().Arm(CellType::TNT, 20);
    Overlay().Arm(CellType::Lightning, 15);
    EXPECT_EQ(Guidance(), "Yeterli elmas yok.") << "a lightning is not owned";
    Overlay().Arm(CellType::TNT, 20);

    Tap({0, 0});
    // An assertion that stops the test, because the next lines index into the list.
    ASSERT_EQ(session->boosters.size(), 1u);
    EXPECT_EQ(session->boosters[0].sku, "bomb");
    EXPECT_EQ(Model().GetCell(0, 0).Type, CellType::Red) << "nothing changes before the answer";

    // A refusal shows the session's own status text, so it is set before the callback runs.
    session->status = "Guclendirici yok.";
    session->boosters[0].done(false);
    EXPECT_EQ(Guidance(), "Guclendirici yok.");
    EXPECT_EQ(Overlay().PendingBooster(), CellType::TNT) << "a refusal leaves it armed";

    // The booster is still armed, so a second tap is enough to send a new request; it does not
    // have to be armed again.
    Tap({0, 0});
    ASSERT_EQ(session->boosters.size(), 2u);
    // The cell and the guidance are checked with no step in between, so the placement must be
    // finished when the callback returns.
    session->boosters[1].done(true);
    EXPECT_EQ(Model().GetCell(0, 0).Type, CellType::TNT);
    EXPECT_EQ(Overlay().PendingBooster(), std::nullopt);
    EXPECT_EQ(Guidance(), "Guclendirici yerlestirildi. Hamle harcanmadi.");
}

// One move: the matching swap at (2, 0)-(3, 0) spends it and the box stays, so the level is lost.
TEST_F(EconomyOverlayTest, TheFailureDialogSellsFiveMovesOrCostsOneLifeOnLeaving) {
    SetLedger(5, 25);
    // Starts the attempt whose life is at stake; leaving the lost level at the end of the test
    // costs that life.
    ASSERT_TRUE(Data::MendrelEconomy::Begin());
    StartGame(StoreBoard, 1);
    Swipe({2, 0}, {3, 0});
    StepUntilSettled();
    ASSERT_TRUE(events.Has("GameLost"));
    ASSERT_TRUE(Overlay().DialogOpen());
    EXPECT_TRUE(Overlay().IsFailureDialog());
    EXPECT_EQ(Overlay().Title()->Text(), EconomyOverlay::FailureTitle);
    EXPECT_EQ(Notice(), "Can: 5/5  |  Deneme elmasi: 25");
    EXPECT_TRUE(EconomyOverlay::BlockBoard());

    // The balance of 25 would cover the lightning's 15, so this refusal comes from the failure
    // dialog and not from the price.
    Overlay().Arm(CellType::Lightning, 15);
    EXPECT_EQ(Notice(), "Once bolume gir veya ek hamle al.");
    EXPECT_EQ(Overlay().PendingBooster(), std::nullopt);

    // Five moves cost 20: the balance goes from 25 to 5, and the moves from 0 to 5.
    TapButton(EconomyOverlay::ContinueLabel);
    EXPECT_FALSE(Overlay().DialogOpen());
    EXPECT_FALSE(Overlay().IsFailureDialog());
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 5);
    EXPECT_EQ(MovesLeft(), 5);
    EXPECT_TRUE(Controller().IsIdle()) << "the kept board plays on";
    EXPECT_FALSE(EconomyOverlay::BlockBoard());

    // Lost again (four more moves spent by swapping back and forth is not possible: end it at once).
    Overlay().ShowFailure();
    // Only 5 diamonds are left of the 20 needed, so the dialog stays open with a notice and
    // nothing is sold.
    TapButton(EconomyOverlay::ContinueLabel);
    EXPECT_EQ(Notice(), "Deneme elmasi yetersiz.");
    EXPECT_TRUE(Overlay().DialogOpen());
    // Closing the failure dialog means giving up the level, unlike closing the store: the main
    // scene loads and a life goes, from 5 to 4.
    TapButton(EconomyOverlay::CloseLabel);
    Step(2);
    EXPECT_EQ(engine.ActiveScene().Name(), Core::TransitionManager::MainSceneName);
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 4);
    // The attempt was already settled on leaving, so a second loss must not take another life.
    Data::MendrelEconomy::Lose();
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 4) << "the attempt's life is taken once";
}

// The store sells the same five moves in the middle of a level, but not while a turn runs. The
// swap leaves 9 of 10 moves, the first Continue is refused without payment, and the second gives 9
// + 5 = 14 for 20 diamonds.
TEST_F(EconomyOverlayTest, FromTheStoreFiveMovesNeedAnIdleBoard) {
    SetLedger(5, 100);
    StartGame(StoreBoard, 10);
    Swipe({2, 0}, {3, 0});
    Overlay().ShowShop("x");
    Overlay().Continue();
    EXPECT_EQ(Notice(), "Animasyonun bitmesini bekle.");
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 100);
    StepUntilIdle();
    Overlay().Continue();
    EXPECT_EQ(MovesLeft(), 14);
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 80);
    EXPECT_FALSE(Overlay().DialogOpen());
}

// A guest's refill is settled at once against the ledger, while a signed-in one becomes a request
// whose answer sets the notice later.
TEST_F(EconomyOverlayTest, RefillsAndSignedInPurchasesAnswerInTheNotice) {
    struct Case {
        const char* what;
        int lives;
        int gems;
        const char* notice;
        int livesAfter;
        int gemsAfter;
    };
    // A refill costs 40, so 39 is refused and 40 leaves exactly 0. Full lives are refused even
    // with enough diamonds, and both refusals share one notice.
    const Case cases[] = {
        {"full lives", 5, 100, "Canlar zaten dolu veya elmas yetersiz.", 5, 100},
        {"too few diamonds", 3, 39, "Canlar zaten dolu veya elmas yetersiz.", 3, 39},
        {"a refill", 3, 40, "Canlar doldu.", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLedger(c.lives, c.gems);
        StartGame(StoreBoard);
        Overlay().ShowShop("x");
        TapButton(EconomyOverlay::RefillLabel);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(Data::MendrelEconomy::Lives(), c.livesAfter);
        EXPECT_EQ(Data::MendrelEconomy::Diamonds(), c.gemsAfter);
        EXPECT_TRUE(Overlay().DialogOpen()) << "a refill leaves the dialog open";
    }

    // The last row left 5 lives and 0 diamonds, at which a guest would be refused both purchases.
    // Signed in, both are sent all the same, since the account decides.
    auto session = SignIn();
    Overlay().Refill();
    Overlay().Continue();
    ASSERT_EQ(session->sent.size(), 2u);
    EXPECT_EQ(session->sent[0].action + "/" + session->sent[0].sku, "buy/refill");
    EXPECT_EQ(session->sent[1].action + "/" + session->sent[1].sku, "buy/moves5");
    session->status = "Elmas yetersiz.";
    // Answered in the reverse order of sending, so each notice must come from the callback that
    // ran and not from the latest request.
    session->sent[1].done(false);
    EXPECT_EQ(Notice(), "Elmas yetersiz.");
    session->sent[0].done(true);
    EXPECT_EQ(Notice(), "Canlar doldu.");

    // While a request runs, the buttons ignore presses.
    session->busy = true;
    // Clears the notice, so the empty text at the end proves that the ignored press wrote nothing
    // either.
    Overlay().Message("");
    TapButton(EconomyOverlay::RefillLabel);
    EXPECT_EQ(session->sent.size(), 2u);
    EXPECT_EQ(Notice(), "");
}

// Three separate things block the board: an open dialog, a shell screen and a running request.
// Each is tried with the others off, so no cause can hide that another has stopped working.
TEST_F(EconomyOverlayTest, TheDialogAShellScreenOrARequestBlockTheBoardAndHideTheBars) {
    SetLedger(5, 100);
    StartGame(StoreBoard);
    EXPECT_FALSE(EconomyOverlay::BlockBoard());
    EXPECT_TRUE(Input::BoardInputGate::BlockBoard() == EconomyOverlay::BlockBoard());

    Overlay().ShowShop("x");
    // The bars are shown or hidden as frames run, so each check of them comes after a step.
    Step();
    EXPECT_TRUE(EconomyOverlay::BlockBoard());
    EXPECT_TRUE(Input::BoardInputGate::BlockBoard());
    EXPECT_FALSE(Overlay().StatusBar()->ActiveSelf());
    EXPECT_FALSE(Overlay().Toolbar()->ActiveSelf());
    Overlay().Close();
    Step();
    EXPECT_FALSE(EconomyOverlay::BlockBoard());
    EXPECT_TRUE(Overlay().StatusBar()->ActiveSelf());

    // Armed before the cover appears, so there is a booster for the shell screen to drop.
    Overlay().Arm(CellType::HorizontalRocket, 10);
    auto cover = AddShell();
    cover->blocked = true;
    Step();
    EXPECT_TRUE(EconomyOverlay::BlockBoard());
    EXPECT_FALSE(Overlay().GuidanceText()->Object().ActiveSelf());
    EXPECT_EQ(Overlay().PendingBooster(), std::nullopt) << "a shell screen drops the armed booster";
    EXPECT_EQ(Guidance(), EconomyOverlay::DefaultGuidance) << "and the guidance line follows";
    cover->blocked = false;
    Step();
    EXPECT_TRUE(Overlay().Toolbar()->ActiveSelf());

    SignIn()->busy = true;
    // Checked without a step: BlockBoard answers from the session's state at the moment of the
    // call, so a request blocks the board at once.
    EXPECT_TRUE(EconomyOverlay::BlockBoard());
}

// The labels are refreshed every half second and not every frame, so a change of the clock or the
// account shows only after enough steps. LivesText, which builds the lives text, is then checked
// directly.
TEST_F(EconomyOverlayTest, TheStatusLineCountsDownTwiceASecond) {
    SetLedger(4, 70);
    StartGame(StoreBoard);
    const int wait = Data::MendrelEconomy::SecondsToLife();
    ASSERT_EQ(wait, 1800);
    EXPECT_EQ(Overlay().LivesLabel()->Text(), "CAN 4/5  30:00");
    EXPECT_EQ(Overlay().BalanceLabel()->Text(), "DENEME ELMAS 70");
    // Leaves 65 of the 1800 seconds, which must read 01:05.
    clock->Advance(1800 - 65);
    Step(31);  // just over half a second
    EXPECT_EQ(Overlay().LivesLabel()->Text(), "CAN 4/5  01:05");
    SignIn();
    // Signing in drops the trial wording from the balance label, again only at the next refresh.
    Step(31);
    EXPECT_EQ(Overlay().BalanceLabel()->Text(), "ELMAS 70");

    struct Case {
        int lives;
        int seconds;
        const char* text;
    };
    // Full lives show no countdown. Minutes and seconds are padded to two digits: 754 = 12 * 60 +
    // 34 gives 12:34.
    for (const Case& c : {Case{5, 0, "CAN 5/5"}, Case{4, 65, "CAN 4/5  01:05"}, Case{4, 754, "CAN 4/5  12:34"},
                          Case{0, 1800, "CAN 0/5  30:00"}}) {
        EXPECT_EQ(EconomyOverlay::LivesText(c.lives, c.seconds), c.text);
    }
}

TEST_F(EconomyOverlayTest, TheChatButtonHandsThePackagedLinkToTheOpener) {
    StartGame(StoreBoard);
    const auto script = dir / "opener.sh";
    const auto out = dir / "link.txt";
    // The script writes its first argument to a .part file and then renames it, so once link.txt
    // exists it holds the whole link.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << out.string() << ".part'\nmv '" << out.string()
                          << ".part' '" << out.string() << "'\n";
    // The script must be executable to be started as the opener.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The store is set before the reload, so the settings are read from the packaged resources.
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    Data::GameSettings::Reload();
    ASSERT_TRUE(Overlay().OpenChat(Platform::Browser(script.string())));
    // The opener is a process of its own, so the test polls for its file, for at least 500 * 10 ms
    // = 5 s before giving up.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out);
    std::string link;
    std::getline(in, link);
    EXPECT_EQ(link, EconomyOverlay::ChatLink());
    // The text must arrive still percent-encoded, with %20 for each space.
    EXPECT_NE(link.find("?text=Mendrel%20Match%20elmas%20almak%20istiyorum"), std::string::npos) << link;
    Data::GameSettings::Reload();
}

// These names go to the account in booster requests, as "bomb" does in the signed-in placement
// above. They differ from the cell type names, and each rocket direction has its own.
TEST(EconomyOverlaySku, EveryBoosterKindHasItsAccountName) {
    EXPECT_EQ(EconomyOverlay::Sku(CellType::HorizontalRocket), "rocket");
    EXPECT_EQ(EconomyOverlay::Sku(CellType::VerticalRocket), "vertical");
    EXPECT_EQ(EconomyOverlay::Sku(CellType::TNT), "bomb");
    EXPECT_EQ(EconomyOverlay::Sku(CellType::LightBall), "orb");
    EXPECT_EQ(EconomyOverlay::Sku(CellType::Lightning), "lightning");
}

TEST(EconomyOverlayChat, TheLinkComesFromTheSettingsWithItsTextPercentEncoded) {
    Testing::LogCapture log;
    Testing::TempDir dir;
    struct Case {
        const char* what;
        const char* file;  // null: no settings file
        const char* link;
    };
    // The slash between address and number is added when it is missing. Any unusable setting gives
    // an empty link rather than a partial one.
    const Case cases[] = {
        {"address and number", R"({"chat_address": "https://chat.example/", "chat_seller": "905001112233"})",
         "https://chat.example/905001112233?text=Mendrel%20Match%20elmas%20almak%20istiyorum"},
        {"an address without its slash", R"({"chat_address": "https://chat.example", "chat_seller": "42"})",
         "https://chat.example/42?text=Mendrel%20Match%20elmas%20almak%20istiyorum"},
        {"a number that is not digits", R"({"chat_address": "https://chat.example/", "chat_seller": "42&x=1"})", ""},
        {"an address that is not a web address", R"({"chat_address": "file:///etc/", "chat_seller": "42"})", ""},
        {"no number", R"({"chat_address": "https://chat.example/"})", ""},
        {"a broken file", "{not json", ""},
        {"no file", nullptr, ""},
    };
    for (const Case& c : cases) {
        // Removes the previous row's file; otherwise the row without a file would read the broken
        // one.
        std::filesystem::remove(dir / "settings.json");
        if (c.file) std::ofstream(dir / "settings.json") << c.file;
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(dir.Path()));
        Data::GameSettings::Reload();
        EXPECT_EQ(EconomyOverlay::ChatLink(), c.link) << c.what;
    }
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    Data::GameSettings::Reload();
    EXPECT_NE(EconomyOverlay::ChatLink(), "") << "the packaged settings hold a usable link";
    // The current store is shared by the whole process, so it is cleared and the settings reloaded
    // to keep later tests from inheriting this one.
    Platform::ResourceStore::SetCurrent(nullptr);
    Data::GameSettings::Reload();
}

}  // namespace
}  // namespace Match3::UI
