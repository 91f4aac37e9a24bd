// The player's progress counters beside lives and diamonds (wins, stars, streak, renovations, chests,
// daily gift day) and the guest reward rules. Every counter lives in the preference store only.
#pragma once

#include "Economy/Catalogue.h"
#include "GameLogic/Rules/LevelRules.h"

namespace Match3::Data {

class MendrelRewards {
public:
    MendrelRewards() = delete;

    static constexpr const char* WinsKey = "mendrel.reward.wins";
    static constexpr const char* StarsKey = "mendrel.reward.stars";
    static constexpr const char* StreakKey = "mendrel.reward.streak";
    static constexpr const char* RenovationsKey = "mendrel.reward.renovations";
    static constexpr const char* ChestsKey = "mendrel.reward.chests";
    static constexpr const char* DayKey = "mendrel.reward.day";

    static constexpr int DailyGift = Economy::Catalogue::DailyGift;
    static constexpr int ChestGift = Economy::Catalogue::ChestGift;
    static constexpr int WinsPerChest = Economy::Catalogue::WinsPerChest;
    static constexpr int RenovationCost = Economy::Catalogue::RenovationCost;
    static constexpr int RenovationGift = Economy::Catalogue::RenovationGift;
    static constexpr int SuperStreak = GameLogic::LevelRules::SuperStreak;

    static int Wins();
    static int Stars();
    static int Streak();
    static int Renovations();
    // The win streak is long enough for the stronger light ball.
    static bool SuperActive();
    // The last daily gift was taken on another UTC date than today's.
    static bool DailyAvailable();

    static void RecordWin();
    static void ResetStreak();
    static bool ClaimDaily();
    static bool ClaimChest();
    static bool Renovate();

private:
    static void Grant(int amount);
};

}  // namespace Match3::Data
