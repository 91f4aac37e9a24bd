// The wallet's two halves against one table of purchases: the guest's answers from the local ledgers
// at once, the account's sends the same purchase to the server and answers with its verdict.
#include "Wallet/Wallet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Support/LedgerFixture.h"

namespace Match3::Wallet {
namespace {

using Data::MendrelEconomy;

// The account client as the wallet sees it: it also answers a booster's use and says why it refused.
class Account : public Testing::FakeAccountSession {
public:
    // Public so that a test can compare it with the message of a refused outcome.
    std::string status = "Sunucu reddetti.";
    std::string Status() const override { return status; }
    // Only records the request. The completion is kept in the list until the test calls it, which
    // lets the test choose the moment and the verdict of the reply.
    void UseBooster(const std::string& sku, Completion done) override { sent.push_back({"use", sku, std::move(done)}); }
};

// One row serves both wallets. The run function acts on whichever wallet is current; the guest
// test then checks the ledger fields, and the account test checks which request was recorded.
struct Purchase {
    const char* what;
    std::function<void(IWallet&, Done)> run;
    // The guest: diamonds and lives before, whether the ledgers grant it, diamonds after and the
    // refusal's words.
    int diamonds;
    int lives;
    bool granted;
    int diamondsAfter;
    const char* refusal;
    // The account: what goes to the server.
    const char* action;
    const char* sku;
};

// A board that accepts the booster, for rows where the placement is not what is being tested.
const auto Placed = [] { return true; };

// Failing rows sit next to a passing one where they can: moves and the bomb cost 20, so 100 leaves
// 80 and 19 is one short. The refill costs 40 and also needs missing lives, so 2 lives pass and 5
// do not. A purchase or booster is sent as a verb with the item as its sku, while a claim's own
// name is the action.
const Purchase Purchases[] = {
    {"five more moves", [](IWallet& w, Done d) { w.Buy("moves5", std::move(d)); }, 100, 5, true, 80, "", "buy", "moves5"},
    {"five more moves, short of diamonds", [](IWallet& w, Done d) { w.Buy("moves5", std::move(d)); }, 19, 5, false, 19,
     "Deneme elmasi yetersiz.", "buy", "moves5"},
    {"a refill", [](IWallet& w, Done d) { w.Buy("refill", std::move(d)); }, 100, 2, true, 60, "", "buy", "refill"},
    {"a refill with full lives", [](IWallet& w, Done d) { w.Buy("refill", std::move(d)); }, 100, 5, false, 100,
     "Canlar zaten dolu veya elmas yetersiz.", "buy", "refill"},
    {"a bomb the board takes", [](IWallet& w, Done d) { w.UseBooster("bomb", 20, Placed, std::move(d)); }, 100, 5, true,
     80, "", "use", "bomb"},
    {"a bomb, short of diamonds", [](IWallet& w, Done d) { w.UseBooster("bomb", 20, Placed, std::move(d)); }, 19, 5,
     false, 19, "Elmas yetersiz.", "use", "bomb"},
    {"the daily gift", [](IWallet& w, Done d) { w.Claim("daily", std::move(d)); }, 100, 5, true, 125, "", "daily", ""},
    {"a chest before five wins", [](IWallet& w, Done d) { w.Claim("chest", std::move(d)); }, 100, 5, false, 100,
     "Yeni sandik icin 5 bolum tamamla.", "chest", ""},
    {"a renovation without stars", [](IWallet& w, Done d) { w.Claim("renovate", std::move(d)); }, 100, 5, false, 100,
     "3 yildiz gerekiyor.", "renovate", ""},
    {"a win", [](IWallet& w, Done d) { w.SettleWin("swap 0,0 1,0", std::move(d)); }, 100, 5, true,
     100 + MendrelEconomy::WinBonus, "", "win", ""},
};

class WalletTest : public Testing::LedgerFixture {};

TEST_F(WalletTest, TheGuestsLedgersAnswerAtOnce) {
    for (const Purchase& p : Purchases) {
        // Takes lives before diamonds, the reverse of the table, and gives each row a fresh
        // balance.
        StoreLedger(p.lives, p.diamonds, "0");
        ASSERT_TRUE(MendrelEconomy::Begin()) << p.what;  // a win pays only an admitted attempt
        int answers = 0;
        Outcome outcome;
        p.run(Current(), [&](const Outcome& o) {
            ++answers;
            outcome = o;
        });
        // No step or reply comes between the call and this check, so the guest must answer before
        // run returns, and exactly once.
        ASSERT_EQ(answers, 1) << p.what;
        EXPECT_EQ(outcome.ok, p.granted) << p.what;
        if (!p.granted) {
            EXPECT_EQ(outcome.message, p.refusal) << p.what;
        }
        EXPECT_EQ(MendrelEconomy::Diamonds(), p.diamondsAfter) << p.what;
        // Closes an attempt this row may have left open, so the next row can begin its own.
        MendrelEconomy::Lose();
        // Clears the stored reward day, so that a claim in one row cannot affect a later row or
        // run.
        Store().DeleteKey(Data::MendrelRewards::DayKey);
    }
}

TEST_F(WalletTest, TheAccountSendsTheSamePurchasesAndAnswersWithTheServersVerdict) {
    for (const Purchase& p : Purchases) {
        // Both verdicts are tried on each row, including those the guest's ledger refuses: the
        // account's wallet sends them anyway and leaves the decision to the server.
        for (const bool accepted : {true, false}) {
            StoreLedger(p.lives, p.diamonds, "0");
            auto session = std::make_shared<Account>();
            // From here on Current() gives the account's wallet. Each pass registers a new
            // session, so its list holds one request.
            Data::AccountState::Register(session);
            int answers = 0;
            Outcome outcome;
            p.run(Current(), [&](const Outcome& o) {
                ++answers;
                outcome = o;
            });
            ASSERT_EQ(session->sent.size(), 1u) << p.what;
            EXPECT_EQ(session->sent[0].action, p.action) << p.what;
            EXPECT_EQ(session->sent[0].sku, p.sku) << p.what;
            EXPECT_EQ(answers, 0) << p.what << ": nothing is decided before the reply";
            EXPECT_EQ(MendrelEconomy::Diamonds(), p.diamonds) << p.what << ": the mirror spends nothing";
            // Plays the server's reply by hand; only now may the outcome reach the caller.
            session->sent[0].done(accepted);
            ASSERT_EQ(answers, 1) << p.what;
            EXPECT_EQ(outcome.ok, accepted) << p.what;
            if (!accepted) {
                EXPECT_EQ(outcome.message, session->status) << p.what;
            }
        }
    }
}

TEST_F(WalletTest, ABoosterIsPaidOnlyForAPlacementAndAnAccountsGoesOnTheBoardWithTheReply) {
    // The guest: a cell the board refuses costs nothing and the booster stays armed.
    StoreLedger(5, 100, "0");
    Outcome outcome;
    Current().UseBooster("rocket", 10, [] { return false; }, [&](const Outcome& o) { outcome = o; });
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.keepArmed);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);

    // The account: the board gets the booster once the server has taken it, not before.
    auto session = std::make_shared<Account>();
    Data::AccountState::Register(session);
    int placements = 0;
    // The function counts its calls and accepts from the first one on, so the counter shows
    // exactly when the board was asked.
    Current().UseBooster("rocket", 10, [&] { return ++placements > 0; }, [&](const Outcome& o) { outcome = o; });
    EXPECT_EQ(placements, 0);
    session->sent[0].done(true);
    EXPECT_EQ(placements, 1);
    EXPECT_TRUE(outcome.ok);
    // Uses the same session, so this request is the second in its list.
    Current().UseBooster("rocket", 10, [&] { return ++placements > 0; }, [&](const Outcome& o) { outcome = o; });
    session->sent[1].done(false);
    EXPECT_EQ(placements, 1) << "a refused one never reaches the board";
    EXPECT_TRUE(outcome.keepArmed);
}

TEST_F(WalletTest, TheGuestsWinIsRecordedHereAndTheAccountsOnTheServer) {
    Data::SaveSystem::SaveCurrentLevel(4);
    ASSERT_TRUE(MendrelEconomy::Begin());
    // Nobody waits for the outcome here, so the wallet has to cope with an empty completion.
    Current().SettleWin("", {});
    EXPECT_EQ(Data::SaveSystem::GetCurrentLevel(), 5);
    EXPECT_EQ(Data::MendrelRewards::Wins(), 1);

    auto session = std::make_shared<Account>();
    Data::AccountState::Register(session);
    // Had the account's wallet also recorded the win locally, the level would now become 6 and the
    // wins 2.
    Current().SettleWin("", {});
    session->sent[0].done(true);
    EXPECT_EQ(Data::SaveSystem::GetCurrentLevel(), 5) << "the server's reply carries the account's progress";
    EXPECT_EQ(Data::MendrelRewards::Wins(), 1);
    EXPECT_FALSE(Current().Unsaved());
}

}  // namespace
}  // namespace Match3::Wallet
