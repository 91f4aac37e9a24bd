// Account action rules, looked up in the economy catalogue's action table.
#include "Game/ActionRules.h"

#include <algorithm>

#include "Economy/LedgerRules.h"
#include "Economy/Saturating.h"
#include "Platform/System/UtcClock.h"
#include "Texts.h"

namespace Match3::Server {

namespace {

using Economy::Catalogue;
using Economy::LedgerRules;
using Economy::Rule;

// A default ActionOutcome is status 200 with no error and `won` false, so a success that must
// count for a clan can't use this helper.
ActionOutcome Ok() { return {}; }
// Status 409 matters to ActionService::Run: it returns early on 400 to 408 without saving, but
// still stores the account and the outcome for a 409.
ActionOutcome Refuse(const char* text) { return {409, text, false}; }

// Callers test `active` first, because this takes a life unconditionally. LoseLife gets the count
// and the timer by reference and changes them together.
void CloseAsLoss(Account& a, std::int64_t now) {
    a.active = false;
    a.streak = 0;
    LedgerRules::LoseLife(a.lives, a.nextLife, now);
}

}  // namespace

std::int32_t ActionRules::Add(std::int32_t value, std::int32_t amount) { return Economy::AddSaturated(value, amount); }

int ActionRules::BoosterPrice(std::string_view sku) {
    const Economy::Booster* booster = Catalogue::FindBooster(sku);
    return booster ? booster->price : -1;
}

bool ActionRules::Known(std::string_view action, std::string_view sku) { return Catalogue::FindAction(action, sku) != nullptr; }

// Refusals come back as an outcome, not an exception. Apart from the old attempt that Start
// settles, a refused action leaves the account as it was, since the checks run before the changes.
ActionOutcome ActionRules::Apply(Account& a, std::string_view action, std::string_view sku, std::int64_t now) {
    const Economy::Action* row = Catalogue::FindAction(action, sku);
    if (!row) return {400, Texts::UnknownAction, false};
    switch (row->rule) {
        case Rule::Start:
            // An attempt left open (the game closed mid-level) is settled as a loss before the new one.
            if (a.active) CloseAsLoss(a, now);
            // Tested after the old attempt is settled. With one life and an open attempt, the loss
            // brings lives to 0 and the start is refused, yet the account stays closed and the
            // caller saves it that way.
            if (a.lives < 1) return Refuse(Texts::NoLives);
            a.active = true;
            return Ok();
        case Rule::Lose:
            // Losing with no open level succeeds and changes nothing, so a late report costs no
            // second life.
            if (a.active) CloseAsLoss(a, now);
            return Ok();
        case Rule::Win:
            if (!a.active) return Refuse(Texts::NoOpenLevel);
            a.active = false;
            a.wins = Add(a.wins, 1);
            a.stars = Add(a.stars, Catalogue::WinStars);
            a.streak = Add(a.streak, 1);
            a.diamonds = Add(a.diamonds, Catalogue::WinBonus);
            // The cap stops the level at MaxLevel, while wins, stars and diamonds keep growing on
            // later wins.
            a.level = std::min(a.level + 1, MaxLevel);
            return {200, "", true};
        case Rule::Refill:
            if (!LedgerRules::Refill(a.lives, a.nextLife, a.diamonds)) return Refuse(Texts::RefillRefused);
            return Ok();
        case Rule::Continue:
            // This must precede Pay, which takes the diamonds by reference and would charge for a
            // level that isn't open.
            if (!a.active) return Refuse(Texts::NoOpenLevel);
            if (!LedgerRules::Pay(a.diamonds, Catalogue::ContinuePrice)) return Refuse(Texts::NotEnoughDiamonds);
            return Ok();
        case Rule::BuyBooster: {
            // The price is read without a null check, so a catalogue row with this rule must carry
            // a booster's SKU. The same holds for the count pointer here and in UseBooster.
            if (!LedgerRules::Pay(a.diamonds, Catalogue::FindBooster(sku)->price)) return Refuse(Texts::BoosterTooExpensive);
            std::int32_t* count = a.Booster(sku);
            *count = Add(*count, 1);
            return Ok();
        }
        case Rule::UseBooster: {
            std::int32_t* count = a.Booster(sku);
            if (*count < 1) return Refuse(Texts::NoBooster);
            if (!a.active) return Refuse(Texts::NoOpenLevel);
            *count -= 1;
            return Ok();
        }
        case Rule::Daily: {
            const std::string today = Platform::UtcClock::IsoDate(now);
            // The stored value is a date, not a time, so the gift returns when the date changes
            // and not 24 hours after the last one.
            if (a.daily == today) return Refuse(Texts::DailyTaken);
            a.daily = today;
            a.diamonds = Add(a.diamonds, Catalogue::DailyGift);
            return Ok();
        }
        case Rule::Chest:
            if (!LedgerRules::ChestDue(a.wins, a.chests)) return Refuse(Texts::NoChest);
            a.chests += 1;
            a.diamonds = Add(a.diamonds, Catalogue::ChestGift);
            return Ok();
        case Rule::Renovate:
            if (a.stars < Catalogue::RenovationCost) return Refuse(Texts::NeedStars);
            a.stars -= Catalogue::RenovationCost;
            a.renovations = Add(a.renovations, 1);
            a.diamonds = Add(a.diamonds, Catalogue::RenovationGift);
            return Ok();
    }
    return {400, Texts::UnknownAction, false};
}

}  // namespace Match3::Server
