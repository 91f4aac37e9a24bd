// Reward counters read fresh from the preference store on every access, and the guest reward rules.
#include "Data/MendrelRewards.h"

#include <string>

#include "Data/AccountState.h"
#include "Data/MendrelEconomy.h"
#include "Economy/LedgerRules.h"
#include "Economy/Saturating.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/UtcClock.h"

namespace Match3::Data {

namespace {

Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

int Read(const char* key) { return Store().GetInt(key, 0); }

std::string Today() { return Platform::UtcClock::Current().IsoDate(); }

}  // namespace

int MendrelRewards::Wins() { return Read(WinsKey); }
int MendrelRewards::Stars() { return Read(StarsKey); }
int MendrelRewards::Streak() { return Read(StreakKey); }
int MendrelRewards::Renovations() { return Read(RenovationsKey); }
bool MendrelRewards::SuperActive() { return Streak() >= SuperStreak; }

bool MendrelRewards::DailyAvailable() { return Store().GetString(DayKey, "") != Today(); }

void MendrelRewards::RecordWin() {
    auto& store = Store();
    store.SetInt(WinsKey, Economy::AddSaturated(Wins(), 1));
    store.SetInt(StarsKey, Economy::AddSaturated(Stars(), Economy::Catalogue::WinStars));
    store.SetInt(StreakKey, Economy::AddSaturated(Streak(), 1));
    store.Flush();
}

void MendrelRewards::ResetStreak() {
    Store().SetInt(StreakKey, 0);
    Store().Flush();
}

// The claims below are guest rewards; with an account signed in the server pays them, so claiming
// here would use up the gift, chest or stars while paying nothing.
bool MendrelRewards::ClaimDaily() {
    if (AccountState::LoggedIn()) return false;
    const bool available = DailyAvailable();
    if (available) {
        Store().SetString(DayKey, Today());
        Grant(DailyGift);
    }
    return available;
}

bool MendrelRewards::ClaimChest() {
    if (AccountState::LoggedIn()) return false;
    const int opened = Read(ChestsKey);
    const bool due = Economy::LedgerRules::ChestDue(Wins(), opened);
    if (due) {
        Store().SetInt(ChestsKey, Economy::AddSaturated(opened, 1));
        Grant(ChestGift);
    }
    return due;
}

bool MendrelRewards::Renovate() {
    if (AccountState::LoggedIn()) return false;
    const int stars = Stars();
    const bool enough = stars >= RenovationCost;
    if (enough) {
        Store().SetInt(StarsKey, stars - RenovationCost);
        Store().SetInt(RenovationsKey, Economy::AddSaturated(Renovations(), 1));
        Grant(RenovationGift);
    }
    return enough;
}

void MendrelRewards::Grant(int amount) {
    MendrelEconomy::GrantDemo(amount);
    Store().Flush();
}

}  // namespace Match3::Data
