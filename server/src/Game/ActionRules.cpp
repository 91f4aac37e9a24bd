// Account action rules.
#include "Game/ActionRules.h"

#include <algorithm>
#include <limits>

#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Platform/System/UtcClock.h"
#include "Texts.h"

namespace Match3::Server {

namespace {

using Economy = Data::MendrelEconomy;
using Rewards = Data::MendrelRewards;

// Decides whether an account action is allowed and, if so, changes the account in memory. Known
// filters action and SKU pairs first, and Apply relies on that filter, since its booster branches
// use the counter of the SKU directly. Ok and Refuse build the outcomes. A 409 can come with a
// changed account, so the caller has to store the account after a refusal too.
ActionOutcome Ok() { return {}; }
ActionOutcome Refuse(const char* text) { return {409, text, false}; }

// Only a full count starts the timer here; with fewer lives the one already running keeps its
// time. The test must come before the decrement, or the count would no longer read as full.
void CloseAsLoss(Account& a, std::int64_t now) {
    a.active = false;
    a.streak = 0;
    if (a.lives == Economy::Capacity) a.nextLife = now + Economy::RefillSeconds;
    a.lives = std::max(0, a.lives - 1);
}

}  // namespace

std::int32_t ActionRules::Add(std::int32_t value, std::int32_t amount) {
    // Compares with the room left, so the sum is never formed when it would overflow: 2147483640
    // plus 50 has room for 7 and gives 2147483647. Expects a value of zero or more.
    if (amount > std::numeric_limits<std::int32_t>::max() - value) return std::numeric_limits<std::int32_t>::max();
    return value + amount;
}

int ActionRules::BoosterPrice(std::string_view sku) {
    if (sku == "rocket" || sku == "vertical") return 10;
    if (sku == "bomb") return 20;
    if (sku == "lightning") return 15;
    if (sku == "orb") return 35;
    return -1;
}

bool ActionRules::Known(std::string_view action, std::string_view sku) {
    if (action == "start" || action == "lose" || action == "win" || action == "daily" || action == "chest" ||
        action == "renovate") {
        return sku.empty();
    }
    if (action == "buy") return sku == "refill" || sku == "moves5" || BoosterPrice(sku) > 0;
    if (action == "consume") return BoosterPrice(sku) > 0;
    return false;
}

ActionOutcome ActionRules::Apply(Account& a, std::string_view action, std::string_view sku, std::int64_t now) {
    if (action == "start") {
        // An attempt left open (the game closed mid-level) is settled as a loss before the new one.
        if (a.active) CloseAsLoss(a, now);
        // Tested after the settling: an open attempt on the last life drops the count to 0 and the
        // start is refused, with the loss kept.
        if (a.lives < 1) return Refuse(Texts::NoLives);
        a.active = true;
        return Ok();
    }
    if (action == "lose") {
        if (a.active) CloseAsLoss(a, now);
        return Ok();
    }
    if (action == "win") {
        if (!a.active) return Refuse(Texts::NoOpenLevel);
        a.active = false;
        a.wins = Add(a.wins, 1);
        a.stars = Add(a.stars, 1);
        a.streak = Add(a.streak, 1);
        a.diamonds = Add(a.diamonds, Economy::WinBonus);
        // At level 40 further wins still pay, but the level stays put.
        a.level = std::min(a.level + 1, MaxLevel);
        return {200, "", true};
    }
    if (action == "buy" && sku == "refill") {
        if (a.lives >= Economy::Capacity || a.diamonds < Economy::RefillPrice) return Refuse(Texts::RefillRefused);
        a.diamonds -= Economy::RefillPrice;
        a.lives = Economy::Capacity;
        a.nextLife = 0;
        return Ok();
    }
    if (action == "buy" && sku == "moves5") {
        if (!a.active) return Refuse(Texts::NoOpenLevel);
        if (a.diamonds < Economy::ContinuePrice) return Refuse(Texts::NotEnoughDiamonds);
        a.diamonds -= Economy::ContinuePrice;
        return Ok();
    }
    // Must follow the refill and moves5 branches, whose SKUs have a price of -1 here and would add
    // a diamond.
    if (action == "buy") {
        const int price = BoosterPrice(sku);
        if (a.diamonds < price) return Refuse(Texts::BoosterTooExpensive);
        a.diamonds -= price;
        std::int32_t* count = a.Booster(sku);
        *count = Add(*count, 1);
        return Ok();
    }
    if (action == "consume") {
        std::int32_t* count = a.Booster(sku);
        if (*count < 1) return Refuse(Texts::NoBooster);
        if (!a.active) return Refuse(Texts::NoOpenLevel);
        *count -= 1;
        return Ok();
    }
    if (action == "daily") {
        const std::string today = Platform::UtcClock::IsoDate(now);
        if (a.daily == today) return Refuse(Texts::DailyTaken);
        a.daily = today;
        a.diamonds = Add(a.diamonds, Rewards::DailyGift);
        return Ok();
    }
    if (action == "chest") {
        // Integer division drops the remainder, so wins towards an unfinished chest don't count
        // yet; chests holds how many were already opened.
        if (a.chests >= a.wins / Rewards::WinsPerChest) return Refuse(Texts::NoChest);
        a.chests += 1;
        a.diamonds = Add(a.diamonds, Rewards::ChestGift);
        return Ok();
    }
    if (action == "renovate") {
        if (a.stars < Rewards::RenovationCost) return Refuse(Texts::NeedStars);
        a.stars -= Rewards::RenovationCost;
        a.renovations = Add(a.renovations, 1);
        a.diamonds = Add(a.diamonds, Rewards::RenovationGift);
        return Ok();
    }
    return {400, Texts::UnknownAction, false};
}

}  // namespace Match3::Server
