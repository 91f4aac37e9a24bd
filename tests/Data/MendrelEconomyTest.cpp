// Lives and diamonds ledger: regeneration arithmetic, attempts settled once, spends and refills,
// repair of stored values, and the account mode that only mirrors the server.
#include <gtest/gtest.h>

#include "Data/AccountEvents.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Support/EventCounter.h"
#include "Support/LedgerFixture.h"

namespace Match3::Data {
namespace {

using Economy = MendrelEconomy;
using Testing::LedgerFixture;

// Checks the ledger of lives and diamonds, first its regeneration function alone with plain
// numbers, then the static economy on top of a store and a clock that the test moves. A test
// plants values with StoreLedger, calls the economy and compares what the getters return with what
// reached the disk. An attempt opens with Begin and is closed by the first Lose or Win, and later
// calls find nothing to settle. With a signed-in session the same calls send requests or refuse,
// and the local balance stays as it was.
struct RegenerateCase {
    int count;
    // Unix second at which the next life is due; zero or less means that no timer is set.
    std::int64_t scheduled;
    std::int64_t now;
    int expectedCount;
    // Zero whenever the expected count is the full 5, since a full ledger has no timer.
    std::int64_t expectedNext;
};

// A life takes 1800 seconds. Once the due moment is reached, the gain is 1 + (now - scheduled) /
// 1800 lives, and the timer moves on by that many periods. For {0, 1000, 6400} that is 1 + 5400 /
// 1800 = 4 lives, and the next is due at 1000 + 4 * 1800 = 8200. Moving from the old due moment
// and not from now keeps the part of a period already waited.
TEST(MendrelEconomyRegenerate, Table) {
    const RegenerateCase cases[] = {
        {3, 0, 1000, 3, 2800},          // no timer: a full wait starts
        {3, 1000, 1000, 4, 2800},       // the due moment itself yields a life
        {0, 1000, 6400, 4, 8200},       // three more periods passed, phase kept
        {2, 1000, 100000, 5, 0},        // capped at capacity, timer cleared
        {-2, 5000, 1000, 0, 2800},      // negative count and a timer too far ahead
        {7, 123, 456, 5, 0},            // above capacity
        {5, 9999, 1000, 5, 0},          // full: no timer
        {3, 1000, 999, 3, 1000},        // not yet due
        {3, 1000, 2799, 4, 2800},       // one second before the second life
        {1, 1000, 4600, 4, 6400},       // 2 periods after the due moment: 3 lives
        {4, 1000, 1000, 5, 0},          // the last life clears the timer
        {3, 2800, 1000, 3, 2800},       // exactly 1800 ahead is kept
        {3, 2801, 1000, 3, 2800},       // a timer more than 1800 ahead is pulled back
        {3, -50, 1000, 3, 2800},        // a negative timer counts as missing
    };
    for (const auto& c : cases) {
        const auto result = Economy::Regenerate(c.count, c.scheduled, c.now);
        EXPECT_EQ(result, (Economy::Regeneration{c.expectedCount, c.expectedNext}))
            << "Regenerate(" << c.count << ", " << c.scheduled << ", " << c.now << ") gave (" << result.count
            << ", " << result.next << ")";
    }
}

class MendrelEconomyTest : public LedgerFixture {
protected:
    // The default "absent" tells a key that was never written from "0", the stored form of no
    // timer.
    std::string StoredNext() { return Store().GetString(Economy::NextKey, "absent"); }
};

TEST_F(MendrelEconomyTest, FreshInstallHasFullLivesAndStartingDiamonds) {
    EXPECT_EQ(Economy::Lives(), 5);
    EXPECT_EQ(Economy::Diamonds(), 100);
    EXPECT_EQ(Economy::SecondsToLife(), 0);
}

// Out-of-range values are clamped, not rejected: 9 lives become 5, -30 diamonds become 0 and -4
// lives become 0. A timer text counts only if it is a number as a whole, so "12abc" is not read as
// 12.
TEST_F(MendrelEconomyTest, StoredValuesAreRepairedOnLoad) {
    StoreLedger(9, -30, "0");
    EXPECT_EQ(Economy::Lives(), 5);
    EXPECT_EQ(Economy::Diamonds(), 0);

    // A timer that is not a number, with lives missing, starts a fresh full wait.
    StoreLedger(2, 10, "12abc");
    EXPECT_EQ(Economy::Lives(), 2);
    EXPECT_EQ(Economy::SecondsToLife(), 1800);
    // The repaired timer has to be written back. Otherwise the reload below would meet the
    // unreadable text again and start another 1800 seconds instead of showing 1800 - 600 = 1200.
    EXPECT_EQ(StoredNext(), std::to_string(T0 + 1800));
    clock->Advance(600);
    Economy::Reload();  // a restart keeps the wait that was started
    EXPECT_EQ(Economy::SecondsToLife(), 1200);

    StoreLedger(-4, 10, std::to_string(clock->UnixSeconds() + 100));
    EXPECT_EQ(Economy::Lives(), 0);
    EXPECT_EQ(Economy::SecondsToLife(), 100);
}

// The timer was due 3610 seconds ago, which gives 1 + 3610 / 1800 = 3 lives on top of the stored
// one. The next is due at T0 - 3610 + 3 * 1800 = T0 + 1790. Reading the lives is enough to save
// the result; no separate save call is made.
TEST_F(MendrelEconomyTest, LivesRegenerateWhileClosedAndKeepThePhase) {
    StoreLedger(1, 100, std::to_string(T0 - 2 * 1800 - 10));  // due 10 s before two more periods
    EXPECT_EQ(Economy::Lives(), 4);
    EXPECT_EQ(Economy::SecondsToLife(), 1790);
    EXPECT_EQ(StoredNext(), std::to_string(T0 + 1790));
    EXPECT_EQ(StoreOnDisk()->GetInt(Economy::LivesKey, -1), 4);
}

TEST_F(MendrelEconomyTest, GuestLossAtFullLivesTakesOneLifeAndStartsAFullWait) {
    // A streak is planted so that the reset by the loss can be seen.
    Store().SetInt(MendrelRewards::StreakKey, 4);
    ASSERT_TRUE(Economy::Begin());
    Economy::Lose();
    EXPECT_EQ(Economy::Lives(), 4);
    EXPECT_EQ(Economy::SecondsToLife(), 1800);
    EXPECT_EQ(MendrelRewards::Streak(), 0);
    auto disk = StoreOnDisk();
    EXPECT_EQ(disk->GetInt(Economy::LivesKey, -1), 4);
    EXPECT_EQ(disk->GetString(Economy::NextKey), std::to_string(T0 + 1800));

    // One second short of the wait still gives 4 lives; the exact due second gives the fifth and
    // clears the timer.
    clock->Advance(1799);
    EXPECT_EQ(Economy::Lives(), 4);
    EXPECT_EQ(Economy::SecondsToLife(), 1);
    clock->Advance(1);
    EXPECT_EQ(Economy::Lives(), 5);
    EXPECT_EQ(Economy::SecondsToLife(), 0);
    EXPECT_EQ(StoredNext(), "0");
}

// Only a loss from full lives starts a wait. Here one is already running, and restarting it would
// cost the player the 1200 seconds already waited.
TEST_F(MendrelEconomyTest, LossBelowFullLivesKeepsTheRunningTimer) {
    StoreLedger(3, 100, std::to_string(T0 + 600));
    ASSERT_TRUE(Economy::Begin());
    Economy::Lose();
    EXPECT_EQ(Economy::Lives(), 2);
    EXPECT_EQ(Economy::SecondsToLife(), 600);
}

// The first Lose closes the attempt, so the second takes no life and the late Win pays nothing.
TEST_F(MendrelEconomyTest, AnAttemptCostsAtMostOneLife) {
    Economy::Lose();  // no attempt running
    EXPECT_EQ(Economy::Lives(), 5);

    ASSERT_TRUE(Economy::Begin());
    Economy::Lose();
    Economy::Lose();
    Economy::Win();
    EXPECT_EQ(Economy::Lives(), 4);
    EXPECT_EQ(Economy::Diamonds(), 100);
}

// A win pays 5 diamonds. It closes the attempt just as a loss does, so the Lose after it takes no
// life.
TEST_F(MendrelEconomyTest, AWinPaysOnceAndTakesNoLife) {
    Economy::Win();  // no attempt running
    EXPECT_EQ(Economy::Diamonds(), 100);

    ASSERT_TRUE(Economy::Begin());
    Economy::Win();
    Economy::Win();
    Economy::Lose();
    EXPECT_EQ(Economy::Diamonds(), 105);
    EXPECT_EQ(Economy::Lives(), 5);
    EXPECT_EQ(StoreOnDisk()->GetInt(Economy::GemsKey, -1), 105);
}

TEST_F(MendrelEconomyTest, BeginRefusesWithoutALife) {
    StoreLedger(0, 100, std::to_string(T0 + 5));
    EXPECT_FALSE(Economy::Begin());
    // The refused Begin opened no attempt, so there is nothing for this loss to settle.
    Economy::Lose();
    EXPECT_EQ(Economy::Lives(), 0);

    // The missing life falls due now. Begin brings the ledger up to date itself, as no getter is
    // called in between.
    clock->Advance(5);
    EXPECT_TRUE(Economy::Begin());
}

// A running attempt lives in memory only, so a reload ends it at no cost to the player.
TEST_F(MendrelEconomyTest, ReloadForgetsTheRunningAttempt) {
    ASSERT_TRUE(Economy::Begin());
    Economy::Reload();
    Economy::Lose();
    EXPECT_EQ(Economy::Lives(), 5);
}

TEST_F(MendrelEconomyTest, SpendRefusesNegativeAndUnaffordableCosts) {
    struct Case {
        int cost;
        bool accepted;
        int after;
    };
    // The rows share one balance and depend on their order: 100 stays through the refusals and the
    // zero cost, then falls to 85 and to 0. Spending the exact balance is allowed.
    const Case cases[] = {{-1, false, 100}, {101, false, 100}, {0, true, 100}, {15, true, 85}, {85, true, 0},
                          {1, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Economy::Spend(c.cost), c.accepted) << "cost " << c.cost;
        EXPECT_EQ(Economy::Diamonds(), c.after) << "cost " << c.cost;
    }
    EXPECT_EQ(StoreOnDisk()->GetInt(Economy::GemsKey, -1), 0);
}

TEST_F(MendrelEconomyTest, GrantDemoAddsOnlyPositiveAmounts) {
    Economy::GrantDemo(0);
    Economy::GrantDemo(-10);
    EXPECT_EQ(Economy::Diamonds(), 100);
    Economy::GrantDemo(25);
    EXPECT_EQ(Economy::Diamonds(), 125);
    EXPECT_EQ(StoreOnDisk()->GetInt(Economy::GemsKey, -1), 125);
}

// Only 47 more diamonds fit below the largest int, so a grant of 1000 fills the balance up to
// 2147483647.
TEST_F(MendrelEconomyTest, GrantsStopAtTheLargestBalanceInsteadOfWrapping) {
    StoreLedger(5, 2147483600, "0");
    Economy::GrantDemo(1000);
    EXPECT_EQ(Economy::Diamonds(), 2147483647);
}

// Full lives refuse the refill even though 100 diamonds would pay for it. With lives missing, 39
// diamonds are refused and change nothing, while 40 are enough; success also clears the timer.
TEST_F(MendrelEconomyTest, RefillNeedsMissingLivesAndFortyDiamonds) {
    EXPECT_FALSE(Economy::Refill());  // full lives
    EXPECT_EQ(Economy::Diamonds(), 100);

    StoreLedger(2, 39, std::to_string(T0 + 100));
    EXPECT_FALSE(Economy::Refill());
    EXPECT_EQ(Economy::Diamonds(), 39);
    EXPECT_EQ(Economy::Lives(), 2);

    StoreLedger(2, 40, std::to_string(T0 + 100));
    EXPECT_TRUE(Economy::Refill());
    EXPECT_EQ(Economy::Diamonds(), 0);
    EXPECT_EQ(Economy::Lives(), 5);
    EXPECT_EQ(Economy::SecondsToLife(), 0);
    auto disk = StoreOnDisk();
    EXPECT_EQ(disk->GetInt(Economy::LivesKey, -1), 5);
    EXPECT_EQ(disk->GetString(Economy::NextKey), "0");
}

TEST_F(MendrelEconomyTest, ApplyServerAdoptsClampedValuesAndRepairsAMissingTimer) {
    Economy::ApplyServer(8, -5, 0);
    EXPECT_EQ(Economy::Lives(), 5);
    EXPECT_EQ(Economy::Diamonds(), 0);

    Economy::ApplyServer(3, 70, 0);
    // The disk is checked before a getter runs: the server's 0 is stored as it came, and the wait
    // of 1800 seconds for the missing lives appears on the next read.
    EXPECT_EQ(StoreOnDisk()->GetString(Economy::NextKey), "0");
    EXPECT_EQ(Economy::Lives(), 3);
    EXPECT_EQ(Economy::SecondsToLife(), 1800);
    EXPECT_EQ(Economy::Diamonds(), 70);

    // The values are adopted, not read back from the keys.
    Store().SetInt(Economy::GemsKey, 999);
    EXPECT_EQ(Economy::Diamonds(), 70);
    Economy::Reload();
    EXPECT_EQ(Economy::Diamonds(), 999);
}

// Two lives and 100 diamonds would let a guest do each of these, even the spend of 0, so the
// refusals come from being signed in. They are not forwarded to the server either.
TEST_F(MendrelEconomyTest, AccountModeRefusesLocalSpendsAndGrants) {
    StoreLedger(2, 100, std::to_string(T0 + 100));
    auto session = SignIn();
    EXPECT_FALSE(Economy::Spend(0));
    EXPECT_FALSE(Economy::Spend(10));
    EXPECT_FALSE(Economy::Refill());
    Economy::GrantDemo(50);
    EXPECT_EQ(Economy::Diamonds(), 100);
    EXPECT_EQ(Economy::Lives(), 2);
    EXPECT_TRUE(session->sent.empty());
}

// Begin sends "start" and the first loss sends "lose"; the second loss finds the attempt closed.
// The size is asserted before an element is read, because a missing request would make the index
// invalid.
TEST_F(MendrelEconomyTest, AccountAttemptIsReportedToTheServerAndSettledOnce) {
    auto session = SignIn();
    ASSERT_TRUE(Economy::Begin());
    ASSERT_EQ(session->sent.size(), 1u);
    EXPECT_EQ(session->sent[0].action, "start");
    EXPECT_EQ(session->sent[0].sku, "");
    session->sent[0].done(true);

    Economy::Lose();
    Economy::Lose();
    ASSERT_EQ(session->sent.size(), 2u);
    EXPECT_EQ(session->sent[1].action, "lose");
    EXPECT_EQ(session->sent[1].sku, "");
    EXPECT_EQ(Economy::Lives(), 5);  // the server's next profile brings the loss

    ASSERT_TRUE(Economy::Begin());
    Economy::Win();
    Economy::Lose();
    EXPECT_EQ(session->sent.size(), 3u);  // start only: the win settled the attempt
    EXPECT_EQ(Economy::Diamonds(), 100);  // the server pays the win
}

TEST_F(MendrelEconomyTest, BeginRefusesWhileAnAccountRequestIsInFlight) {
    auto session = SignIn();
    session->busy = true;
    EXPECT_FALSE(Economy::Begin());
    EXPECT_TRUE(session->sent.empty());

    // Busy blocks Begin on its own, without a login. Otherwise an attempt could start as a guest's
    // while the sign-in is still being answered.
    session->loggedIn = false;  // the profile request of a not yet signed-in client
    EXPECT_FALSE(Economy::Begin());
    Economy::Lose();
    EXPECT_EQ(Economy::Lives(), 5);
}

// Begin returns true before the server has answered, so a refusal can only arrive later through
// the callback. The event is counted then and not at Begin, and the attempt is closed so that a
// later loss sends nothing.
TEST_F(MendrelEconomyTest, RefusedAccountStartEndsTheAttemptAndIsAnnounced) {
    Testing::EventCounter<AttemptRefusedEvent> refused;
    auto session = SignIn();
    ASSERT_TRUE(Economy::Begin());
    ASSERT_EQ(session->sent.size(), 1u);
    EXPECT_EQ(refused.count, 0);
    session->sent[0].done(false);
    EXPECT_EQ(refused.count, 1);

    Economy::Lose();
    EXPECT_EQ(session->sent.size(), 1u);  // nothing left to settle
}

// Registering does not keep the client alive. When the only owner goes out of scope, the state
// reads as signed out without an explicit call, and local spending works again.
TEST_F(MendrelEconomyTest, ADestroyedAccountClientLeavesGuestMode) {
    {
        auto session = std::make_shared<Testing::FakeAccountSession>();
        AccountState::Register(session);
        EXPECT_TRUE(AccountState::LoggedIn());
    }
    EXPECT_FALSE(AccountState::LoggedIn());
    EXPECT_FALSE(AccountState::Busy());
    EXPECT_TRUE(Economy::Spend(10));
}

}  // namespace
}  // namespace Match3::Data
