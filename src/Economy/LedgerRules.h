// The ledgers' pure rules, applied alike by the guest ledger on the preference store and by the game's
// web server on an account: regenerating lives, the life a lost attempt costs, paying, the refill, when
// a chest is due.
#pragma once

#include <cstdint>

#include "Economy/Catalogue.h"

namespace Match3::Economy {

class LedgerRules {
public:
    LedgerRules() = delete;

    struct Regeneration {
        int count = 0;
        std::int64_t next = 0;
        bool operator==(const Regeneration&) const = default;
    };

    // Lives regained between the due moment `scheduled` and `now` (Unix seconds), keeping the timer's phase.
    static Regeneration Regenerate(int count, std::int64_t scheduled, std::int64_t now);
    // A lost attempt costs one life (never below none); losing from full lives starts the timer at `now`.
    static void LoseLife(int& lives, std::int64_t& next, std::int64_t now);
    // Takes `price` diamonds when there are that many; false (and nothing taken) otherwise.
    static constexpr bool Pay(int& diamonds, int price) {
        if (price < 0 || diamonds < price) return false;
        diamonds -= price;
        return true;
    }
    // Buys the lives up to Capacity for RefillPrice; false (and nothing changed) at full lives or short of diamonds.
    static bool Refill(int& lives, std::int64_t& next, int& diamonds);
    // Another chest may be opened: fewer have been than whole WinsPerChest steps of wins.
    static constexpr bool ChestDue(int wins, int opened) { return opened < wins / Catalogue::WinsPerChest; }
};

}  // namespace Match3::Economy
