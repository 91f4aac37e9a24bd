// The rules of the account actions: what each action needs and what it changes. Pure: it works on an
// account already loaded and regenerated, and leaves storing to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Economy/Catalogue.h"
#include "Game/Account.h"

namespace Match3::Server {

struct ActionOutcome {
    int status = 200;
    // Empty on success; the refusal's text otherwise.
    std::string error;
    // A won level that counts for the player's clan.
    bool won = false;
};

class ActionRules {
public:
    ActionRules() = delete;

    static constexpr int MaxLevel = Economy::Catalogue::LevelCap;

    // Booster prices as the in-level store shows them (the catalogue's); -1 for a SKU that is not a booster.
    static int BoosterPrice(std::string_view sku);
    // The action name and SKU belong together: a row of the catalogue's action table.
    static bool Known(std::string_view action, std::string_view sku);
    // Applies the rule of a known action's row to the account at `now` (Unix seconds), whose lives are already regenerated.
    static ActionOutcome Apply(Account& account, std::string_view action, std::string_view sku, std::int64_t now);
    // 32-bit balances stop at their largest value instead of wrapping.
    static std::int32_t Add(std::int32_t value, std::int32_t amount);
};

}  // namespace Match3::Server
