// The process-wide ledger of lives and diamonds: admits level attempts, settles them once, lets the
// store spend diamonds and regenerates a life every 30 minutes of wall-clock time. As a guest it is the
// authority; with an account signed in it only mirrors the server and refuses local spends and grants.
#pragma once

#include <cstdint>
#include <string>

#include "Economy/Catalogue.h"
#include "Economy/LedgerRules.h"

namespace Match3::Data {

class MendrelEconomy {
public:
    MendrelEconomy() = delete;

    static constexpr int Capacity = Economy::Catalogue::Capacity;
    static constexpr int RefillSeconds = Economy::Catalogue::RefillSeconds;
    static constexpr int ContinuePrice = Economy::Catalogue::ContinuePrice;
    static constexpr int RefillPrice = Economy::Catalogue::RefillPrice;
    static constexpr int BoosterPrice = Economy::Catalogue::BoosterPrice;
    static constexpr int WinBonus = Economy::Catalogue::WinBonus;

    static constexpr const char* LivesKey = "mendrel.demo.lives";
    static constexpr const char* GemsKey = "mendrel.demo.gems";
    static constexpr const char* NextKey = "mendrel.demo.next";

    using Regeneration = Economy::LedgerRules::Regeneration;

    static int Lives();
    static int Diamonds();
    static int SecondsToLife();

    // Lives regained between the due moment `scheduled` and `now` (Unix seconds), keeping the timer's phase.
    static Regeneration Regenerate(int count, std::int64_t scheduled, std::int64_t now) {
        return Economy::LedgerRules::Regenerate(count, scheduled, now);
    }

    static void Refresh();
    static void ApplyServer(int count, int gems, std::int64_t timer);
    // A stored life timer (NextKey's text) in Unix seconds; 0 unless the whole text is a number.
    static std::int64_t ParseTimer(const std::string& text);

    // Admits a level attempt when a life is left and no account request is in flight. With an account,
    // a start the server refuses ends the attempt and is announced as an AttemptRefusedEvent.
    static bool Begin();
    static void Lose();
    static void Win();

    static void GrantDemo(int amount);
    static bool Spend(int cost);
    static bool Refill();

    // Forgets the loaded values and the running attempt, then reads the keys again.
    static void Reload();

private:
    static std::int64_t Now();
    static void Load();
    static void Save();
};

}  // namespace Match3::Data
