// Applying and caching the account's profile, and the guest snapshot.
#include "Data/Account/ProfileSync.h"

#include <cstdint>

#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/PreferenceStore.h"

namespace Match3::Data {

namespace {

// Moves a player's values between the server's profile, the device's ledgers and a guest snapshot.
// CacheGuest has to run before the first Apply of a session, because Apply overwrites the guest's
// values; RestoreGuest writes them back afterwards. The stored ProfileKey entry marks that the
// ledgers hold an account's values, and CacheGuest relies on it.
constexpr const char* Tag = "[AccountClient] ";

Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

}  // namespace

std::optional<AccountProfile> ProfileSync::Usable(const std::optional<AccountProfile>& candidate) {
    if (!candidate || candidate->username.empty()) return std::nullopt;
    return candidate;
}

std::optional<AccountProfile> ProfileSync::Cached() {
    // With nothing cached, the default object carries no name, so Usable turns it into none.
    return Usable(Platform::JsonMapper::FromJson<AccountProfile>(Store().GetString(ProfileKey, "{}")));
}

// Only the key's presence counts: an unreadable cached profile still means that the ledgers hold
// an account's values.
bool ProfileSync::Mirrored() { return Store().HasKey(ProfileKey); }

void ProfileSync::Apply(const AccountProfile& server) {
    profile = server;
    MendrelEconomy::ApplyServer(server.lives, server.diamonds, server.nextLife);
    SaveSystem::SaveCurrentLevel(server.level);
    SetRewards(server.wins, server.stars, server.streak, server.renovations, server.chests, server.daily);
    // From here on Mirrored() is true, even after a restart, and CacheGuest leaves the guest
    // snapshot alone.
    Store().SetString(ProfileKey, Platform::JsonMapper::ToJson(server));
    Store().Flush();
}

// Does not flush; both callers do so once after their last write.
void ProfileSync::SetRewards(int wins, int stars, int streak, int renovations, int chests, const std::string& daily) {
    auto& store = Store();
    store.SetInt(MendrelRewards::WinsKey, wins);
    store.SetInt(MendrelRewards::StarsKey, stars);
    store.SetInt(MendrelRewards::StreakKey, streak);
    store.SetInt(MendrelRewards::RenovationsKey, renovations);
    store.SetInt(MendrelRewards::ChestsKey, chests);
    store.SetString(MendrelRewards::DayKey, daily);
}

void ProfileSync::CacheGuest() {
    // The values on the device are a guest's only while no account's are mirrored there; otherwise
    // the snapshot that holds the guest's is kept.
    if (profile || Mirrored()) return;
    GuestCache guest;
    guest.lives = MendrelEconomy::Lives();
    guest.gems = MendrelEconomy::Diamonds();
    guest.level = SaveSystem::GetCurrentLevel();
    guest.wins = MendrelRewards::Wins();
    guest.stars = MendrelRewards::Stars();
    guest.streak = MendrelRewards::Streak();
    guest.renovations = MendrelRewards::Renovations();
    guest.chests = Store().GetInt(MendrelRewards::ChestsKey, 0);
    // The timer is kept as its stored text and parsed only in RestoreGuest.
    guest.next = Store().GetString(MendrelEconomy::NextKey, "0");
    guest.daily = Store().GetString(MendrelRewards::DayKey, "");
    Store().SetString(GuestKey, Platform::JsonMapper::ToJson(guest));
    Store().Flush();
}

void ProfileSync::RestoreGuest() {
    // Removed whether or not a snapshot can be read, so the next CacheGuest may take a new one
    // once the profile in memory is forgotten too.
    Store().DeleteKey(ProfileKey);
    const std::string saved = Store().GetString(GuestKey, "");
    // Without a snapshot the ledgers keep the values they have.
    if (!saved.empty()) {
        if (auto guest = Platform::JsonMapper::FromJson<GuestCache>(saved)) {
            MendrelEconomy::ApplyServer(guest->lives, guest->gems, MendrelEconomy::ParseTimer(guest->next));
            SaveSystem::SaveCurrentLevel(guest->level);
            SetRewards(guest->wins, guest->stars, guest->streak, guest->renovations, guest->chests, guest->daily);
        } else {
            Platform::Log::Warning(std::string(Tag) + "The saved guest values are not readable; the account's stay.");
        }
    }
    Store().Flush();
    MendrelEconomy::Reload();
}

}  // namespace Match3::Data
