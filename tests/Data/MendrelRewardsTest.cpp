// Reward counters and guest reward rules: daily gift by UTC date, chests per five wins, renovations,
// and the streak behind the stronger light ball.
#include <gtest/gtest.h>

#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Support/LedgerFixture.h"

namespace Match3::Data {
namespace {

using Rewards = MendrelRewards;

// Checks the reward counters and what a guest may claim with them. RecordWin raises wins, stars
// and the streak together; chests follow from the wins, renovations use up stars, and the streak
// decides the stronger light ball. Claims pay into MendrelEconomy, so the tests read the balance
// there, starting from 100. A loss reaches the streak through the economy, and a signed-in session
// makes the claims refuse.
class MendrelRewardsTest : public Testing::LedgerFixture {
protected:
    // Calls RecordWin directly and not the economy's Win, so no attempt has to be open and no
    // diamonds are paid.
    void Win(int times) {
        for (int i = 0; i < times; ++i) Rewards::RecordWin();
    }
};

TEST_F(MendrelRewardsTest, FreshInstallHasNothingButTheDailyGift) {
    EXPECT_EQ(Rewards::Wins(), 0);
    EXPECT_EQ(Rewards::Stars(), 0);
    EXPECT_EQ(Rewards::Streak(), 0);
    EXPECT_EQ(Rewards::Renovations(), 0);
    EXPECT_FALSE(Rewards::SuperActive());
    EXPECT_TRUE(Rewards::DailyAvailable());
    EXPECT_FALSE(Rewards::ClaimChest());
    EXPECT_FALSE(Rewards::Renovate());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);
}

TEST_F(MendrelRewardsTest, RecordWinCountsAWinAStarAndTheStreakOnDisk) {
    Win(2);
    auto disk = StoreOnDisk();
    EXPECT_EQ(disk->GetInt(Rewards::WinsKey), 2);
    EXPECT_EQ(disk->GetInt(Rewards::StarsKey), 2);
    EXPECT_EQ(disk->GetInt(Rewards::StreakKey), 2);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);  // the win bonus is the economy's
}

TEST_F(MendrelRewardsTest, TheStrongerLightBallStartsAtAStreakOfTen) {
    Win(9);
    EXPECT_FALSE(Rewards::SuperActive());
    Win(1);
    EXPECT_TRUE(Rewards::SuperActive());

    // The loss needs a running attempt, as Lose without one changes nothing. It clears the streak
    // but leaves the total of wins at 10.
    ASSERT_TRUE(MendrelEconomy::Begin());
    MendrelEconomy::Lose();
    EXPECT_EQ(Rewards::Streak(), 0);
    EXPECT_FALSE(Rewards::SuperActive());
    EXPECT_EQ(Rewards::Wins(), 10);
    EXPECT_EQ(StoreOnDisk()->GetInt(Rewards::StreakKey, -1), 0);
}

// The date decides, not the time since the last claim: the two gifts are one second apart, on
// either side of midnight UTC. Each pays 25 diamonds, so 100 becomes 125 and then 150.
TEST_F(MendrelRewardsTest, DailyGiftOncePerUtcDate) {
    clock->Set(1710028799);  // 2024-03-09 23:59:59 UTC
    EXPECT_TRUE(Rewards::ClaimDaily());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 125);
    EXPECT_FALSE(Rewards::DailyAvailable());
    EXPECT_FALSE(Rewards::ClaimDaily());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 125);
    EXPECT_EQ(StoreOnDisk()->GetString(Rewards::DayKey), "2024-03-09");

    clock->Advance(1);  // UTC midnight
    EXPECT_TRUE(Rewards::DailyAvailable());
    EXPECT_TRUE(Rewards::ClaimDaily());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 150);
    auto disk = StoreOnDisk();
    EXPECT_EQ(disk->GetString(Rewards::DayKey), "2024-03-10");
    EXPECT_EQ(disk->GetInt(MendrelEconomy::GemsKey), 150);
}

// The stored day is compared for equality with today, which is 2024-03-09 on the fixture's clock.
// A later stored day therefore does not lock the gift until that day comes. The key is read on
// each call, so the change is seen without a reload.
TEST_F(MendrelRewardsTest, AnyOtherStoredDayMakesTheGiftAvailable) {
    Store().SetString(Rewards::DayKey, "2024-03-10");  // a clock that went back
    EXPECT_TRUE(Rewards::DailyAvailable());
    Store().SetString(Rewards::DayKey, "2024-03-09");
    EXPECT_FALSE(Rewards::DailyAvailable());
}

// Chests due are wins / 5 minus those already opened: 5 / 5 - 0 = 1, and after the claim 1 - 1 =
// 0. A chest pays 50 diamonds.
TEST_F(MendrelRewardsTest, AChestIsDueForEveryFiveWins) {
    Win(4);
    EXPECT_FALSE(Rewards::ClaimChest());
    Win(1);
    EXPECT_TRUE(Rewards::ClaimChest());
    EXPECT_FALSE(Rewards::ClaimChest());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 150);
    EXPECT_EQ(StoreOnDisk()->GetInt(Rewards::ChestsKey), 1);
}

// 12 / 5 gives two chests, worth 2 * 50 diamonds; the two wins left over count towards the third.
TEST_F(MendrelRewardsTest, UnopenedChestsAccumulate) {
    Win(12);
    EXPECT_TRUE(Rewards::ClaimChest());
    EXPECT_TRUE(Rewards::ClaimChest());
    EXPECT_FALSE(Rewards::ClaimChest());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 200);
}

TEST_F(MendrelRewardsTest, RenovationSpendsThreeStars) {
    Win(2);
    EXPECT_FALSE(Rewards::Renovate());
    EXPECT_EQ(Rewards::Stars(), 2);
    EXPECT_EQ(Rewards::Renovations(), 0);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);

    // Now 2 + 5 = 7 stars are there, and the renovation takes 3 and pays 10 diamonds. Wins stay at
    // 7, because spending stars must not alter the count that chests depend on.
    Win(5);
    EXPECT_TRUE(Rewards::Renovate());
    EXPECT_EQ(Rewards::Stars(), 4);
    EXPECT_EQ(Rewards::Renovations(), 1);
    EXPECT_EQ(Rewards::Wins(), 7);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 110);
    auto disk = StoreOnDisk();
    EXPECT_EQ(disk->GetInt(Rewards::StarsKey), 4);
    EXPECT_EQ(disk->GetInt(Rewards::RenovationsKey), 1);
}

TEST_F(MendrelRewardsTest, SignedInClaimsAreLeftToTheServer) {
    // Seven wins make a chest due and pay for a renovation, and the daily gift is open too, so the
    // refusals below can only come from the sign-in.
    Win(7);
    SignIn();
    EXPECT_FALSE(Rewards::ClaimDaily());
    EXPECT_FALSE(Rewards::ClaimChest());
    EXPECT_FALSE(Rewards::Renovate());
    // The defaults show that these keys were never written, so a refused claim leaves no trace
    // that would use up the guest's own.
    EXPECT_EQ(Store().GetString(Rewards::DayKey, "absent"), "absent");
    EXPECT_EQ(Store().GetInt(Rewards::ChestsKey, -1), -1);
    EXPECT_EQ(Rewards::Stars(), 7);
    EXPECT_EQ(Rewards::Renovations(), 0);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);
}

}  // namespace
}  // namespace Match3::Data
