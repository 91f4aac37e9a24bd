// Lives and diamonds ledger: static state, persistence under the "mendrel.demo.*" keys and the rules.
#include "Data/MendrelEconomy.h"
#include "Data/HomeNotice.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "Core/EventBus.h"
#include "Data/AccountEvents.h"
#include "Data/AccountState.h"
#include "Data/MendrelRewards.h"
#include "Economy/Saturating.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/UtcClock.h"

namespace Match3::Data {

namespace {

// Keeps one in-memory ledger of lives, diamonds and refill time, backed by preference keys. Lives
// are read through Refresh, which loads once, credits what the clock has earned and saves on a
// change. Begin marks an attempt active and Lose or Win closes it; a guest pays the life at Lose,
// not at Begin. While signed in, ApplyServer overwrites the numbers, and Spend, Refill and
// GrantDemo refuse.
struct Ledger {
    int lives = MendrelEconomy::Capacity;
    int diamonds = Economy::Catalogue::StartingDiamonds;
    // Unix seconds at which the next life is due; 0 stands for no timer.
    std::int64_t next = 0;
    bool loaded = false;
    // An attempt is open. Save does not write it, so it does not survive a restart.
    bool active = false;
    // The timer was restarted on load and the keys still hold the old one.
    bool timerUnsaved = false;
};

Ledger& State() {
    static Ledger ledger;
    return ledger;
}

}  // namespace

// The whole text must be a number: "1700" gives 1700, while "12x", an empty text or a value beyond
// 64 bits gives 0, which Load treats as a missing timer.
std::int64_t MendrelEconomy::ParseTimer(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return (ec == std::errc() && ptr == end) ? value : 0;
}

std::int64_t MendrelEconomy::Now() { return Platform::UtcClock::Current().UnixSeconds(); }

void MendrelEconomy::Load() {
    Ledger& ledger = State();
    if (ledger.loaded) return;
    ledger.loaded = true;
    ledger.timerUnsaved = false;
    auto& store = Platform::PreferenceStore::Current();
    ledger.lives = std::clamp(store.GetInt(LivesKey, Capacity), 0, Capacity);
    ledger.diamonds = std::max(0, store.GetInt(GemsKey, Economy::Catalogue::StartingDiamonds));
    ledger.next = ParseTimer(store.GetString(NextKey, "0"));
    // Lives are missing but no timer runs, so a full wait starts now; Refresh, not Load, writes it
    // to the store.
    if (ledger.lives < Capacity && ledger.next == 0) {
        ledger.next = Now() + RefillSeconds;
        ledger.timerUnsaved = true;
    }
}

void MendrelEconomy::Save() {
    Ledger& ledger = State();
    ledger.timerUnsaved = false;
    auto& store = Platform::PreferenceStore::Current();
    store.SetInt(LivesKey, ledger.lives);
    store.SetInt(GemsKey, ledger.diamonds);
    store.SetString(NextKey, std::to_string(ledger.next));
    store.Flush();
}

void MendrelEconomy::Refresh() {
    Load();
    Ledger& ledger = State();
    // Works on the values and compares afterwards, so repeated reads with nothing due cause no
    // write.
    const Regeneration result = Regenerate(ledger.lives, ledger.next, Now());
    // A restarted timer is saved too: left unsaved, every restart of the game would restart the wait.
    if (result.count != ledger.lives || result.next != ledger.next || ledger.timerUnsaved) {
        ledger.lives = result.count;
        ledger.next = result.next;
        Save();
    }
}

int MendrelEconomy::Lives() {
    Refresh();
    return State().lives;
}

int MendrelEconomy::Diamonds() {
    Load();
    return State().diamonds;
}

int MendrelEconomy::SecondsToLife() {
    Refresh();
    const Ledger& ledger = State();
    if (ledger.lives >= Capacity) return 0;
    // The clock is read again after Refresh and may have passed next: with next at 1000, a clock
    // of 940 gives 60 and one of 1005 gives 0.
    return static_cast<int>(std::max<std::int64_t>(0, ledger.next - Now()));
}

void MendrelEconomy::ApplyServer(int count, int gems, std::int64_t timer) {
    Ledger& ledger = State();
    // Marks the ledger loaded, or a later Load would put the stored values over the server's. The
    // active flag is left alone, so a profile arriving mid-attempt does not close it.
    ledger.loaded = true;
    ledger.lives = std::clamp(count, 0, Capacity);
    ledger.diamonds = std::max(0, gems);
    ledger.next = timer;
    Save();
}

bool MendrelEconomy::Begin() {
    if (AccountState::Busy()) return false;
    Refresh();
    Ledger& ledger = State();
    if (ledger.lives <= 0) return false;
    ledger.active = true;
    if (!AccountState::LoggedIn()) return true;
    AccountState::Action(Economy::Catalogue::StartAction, "", [](bool success) {
        if (success) return;
        // Refused: the server knows better (no lives there, say). The player hears its reason at
        // home, and the mirror catches up with the server.
        State().active = false;
        // The status is read before RefreshProfile starts another request, and the notice is
        // posted before the event so that its subscribers can already find it.
        HomeNotice::Post(AccountState::Status());
        AccountState::RefreshProfile();
        Core::EventBus::Publish(AttemptRefusedEvent{});
    });
    return true;
}

void MendrelEconomy::Lose() {
    Ledger& ledger = State();
    if (AccountState::LoggedIn()) {
        // Only an open attempt sends "lose", so a second call does nothing.
        if (!ledger.active) return;
        ledger.active = false;
        AccountState::Action(Economy::Catalogue::LoseAction, "");
        return;
    }
    // Lives already due are credited before the loss is counted.
    Refresh();
    if (!ledger.active) return;
    ledger.active = false;
    MendrelRewards::ResetStreak();
    Economy::LedgerRules::LoseLife(ledger.lives, ledger.next, Now());
    Save();
}

void MendrelEconomy::Win() {
    Ledger& ledger = State();
    if (AccountState::LoggedIn()) {
        // Only closes the attempt; no bonus is added here, since the server owns the diamonds.
        ledger.active = false;
        return;
    }
    Load();
    if (!ledger.active) return;
    ledger.active = false;
    ledger.diamonds = Economy::AddSaturated(ledger.diamonds, WinBonus);
    Save();
}

void MendrelEconomy::GrantDemo(int amount) {
    if (AccountState::LoggedIn()) return;
    Load();
    if (amount <= 0) return;
    Ledger& ledger = State();
    ledger.diamonds = Economy::AddSaturated(ledger.diamonds, amount);
    Save();
}

bool MendrelEconomy::Spend(int cost) {
    if (AccountState::LoggedIn()) return false;
    Load();
    Ledger& ledger = State();
    if (!Economy::LedgerRules::Pay(ledger.diamonds, cost)) return false;
    Save();
    return true;
}

bool MendrelEconomy::Refill() {
    // Comes before the purchase so that the rule sees lives already earned by waiting.
    Refresh();
    if (AccountState::LoggedIn()) return false;
    Ledger& ledger = State();
    if (!Economy::LedgerRules::Refill(ledger.lives, ledger.next, ledger.diamonds)) return false;
    Save();
    return true;
}

void MendrelEconomy::Reload() {
    Ledger& ledger = State();
    // Clearing loaded makes Load read the keys again, replacing the values in memory; any open
    // attempt is dropped.
    ledger.loaded = false;
    ledger.active = false;
    Load();
}

}  // namespace Match3::Data
