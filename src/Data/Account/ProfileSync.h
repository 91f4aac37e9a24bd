// The signed-in player's profile on the device: the profile the server last reported, applied to the
// local ledgers and cached for the next start, and the guest's own values kept aside while an account's
// are mirrored, to be written back when the session ends.
#pragma once

#include <optional>
#include <string>

#include "Data/AccountRecords.h"

namespace Match3::Data {

class ProfileSync {
public:
    static constexpr const char* ProfileKey = "mendrel.account.profile";
    static constexpr const char* GuestKey = "mendrel.account.guest";

    // A profile without a name counts as none.
    static std::optional<AccountProfile> Usable(const std::optional<AccountProfile>& candidate);
    // The profile cached by the last session, when it is readable and usable.
    static std::optional<AccountProfile> Cached();
    // An account's values are mirrored on the device (cached by this run or an earlier one).
    static bool Mirrored();

    const std::optional<AccountProfile>& Profile() const { return profile; }
    // Adopts the server's state: ledger, level, reward counters and the cached profile.
    void Apply(const AccountProfile& server);
    // Keeps the guest's values aside, unless an account's are the ones on the device.
    void CacheGuest();
    // Forgets the profile held in memory.
    void Forget() { profile.reset(); }
    // Drops the cached profile and puts the guest snapshot's values back, when there is one.
    static void RestoreGuest();

private:
    static void SetRewards(int wins, int stars, int streak, int renovations, int chests, const std::string& daily);

    std::optional<AccountProfile> profile;
};

}  // namespace Match3::Data
