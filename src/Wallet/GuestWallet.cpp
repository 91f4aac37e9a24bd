// The guest's purchases, claims and settlements on the local ledgers.
#include "Wallet/GuestWallet.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Economy/Catalogue.h"
#include "Platform/Storage/PreferenceStore.h"

namespace Match3::Wallet {

namespace {

using Data::MendrelEconomy;
using Data::MendrelRewards;
using Economy::Catalogue;

void Answer(const Done& done, Outcome outcome) {
    // An empty callback is allowed; the outcome is then dropped.
    if (done) done(outcome);
}

// Each claim the guest can make: its ledger rule and what a refusal tells the player.
struct GuestClaim {
    std::string_view reward;
    bool (*claim)();
    std::string refusal;
};

const std::array<GuestClaim, 3>& Claims() {
    // Built once, on the first call, because two refusals are assembled from catalogue numbers at
    // run time. A further claim needs a row here and a larger array size.
    static const std::array<GuestClaim, 3> claims{{
        {Catalogue::DailyAction, &MendrelRewards::ClaimDaily, "Bugunun hediyesi zaten alindi."},
        {Catalogue::ChestAction, &MendrelRewards::ClaimChest,
         "Yeni sandik icin " + std::to_string(Catalogue::WinsPerChest) + " bolum tamamla."},
        {Catalogue::RenovateAction, &MendrelRewards::Renovate,
         std::to_string(Catalogue::RenovationCost) + " yildiz gerekiyor."},
    }};
    return claims;
}

}  // namespace

void GuestWallet::Buy(const std::string& sku, Done done) {
    if (sku == Catalogue::ContinueSku) {
        // Only the payment happens here; granting the moves is left to the caller, which must wait
        // for an ok outcome.
        const bool paid = MendrelEconomy::Spend(Catalogue::ContinuePrice);
        Answer(done, {paid, paid ? "" : "Deneme elmasi yetersiz."});
        return;
    }
    if (sku == Catalogue::RefillSku) {
        // One false covers both a full set of lives and too few diamonds, hence the refusal text
        // that names both.
        const bool filled = MendrelEconomy::Refill();
        Answer(done, {filled, filled ? "" : "Canlar zaten dolu veya elmas yetersiz."});
        return;
    }
    // An unknown product is a programming error, not a refusal: the exception leaves without
    // `done` being called.
    throw std::invalid_argument("[GuestWallet] No such product: " + sku);
}

// The sku is ignored, so ownership plays no part for a guest. A balance equal to the price is
// enough.
bool GuestWallet::CanArm(const std::string&, int price) const { return MendrelEconomy::Diamonds() >= price; }

void GuestWallet::UseBooster(const std::string&, int price, std::function<bool()> place, Done done) {
    // Checked before `place` runs, since placing changes the board and a shortage found afterwards
    // would leave an unpaid booster there. This refusal leaves keepArmed false.
    if (MendrelEconomy::Diamonds() < price) {
        Answer(done, {false, "Elmas yetersiz."});
        return;
    }
    // Paid only once the board has taken it.
    if (!place || !place()) {
        // Nothing has been spent at this point, and keepArmed is true so the player can try
        // another cell. An empty `place` counts as a refusal too.
        Answer(done, {false, "Bos/engelli hucre yerine renkli tas sec. Animasyonun bitmesini bekle.", true});
        return;
    }
    MendrelEconomy::Spend(price);
    Answer(done, {true, "Guclendirici hazir. Dokun veya baska guclendiriciyle birlestir."});
}

void GuestWallet::Claim(const std::string& reward, Done done) {
    for (const GuestClaim& claim : Claims()) {
        if (reward != claim.reward) continue;
        // The ledger function both judges and grants, so it must run only once per request; its
        // result picks between an empty message and the row's refusal.
        const bool granted = claim.claim();
        Answer(done, {granted, granted ? "" : claim.refusal});
        return;
    }
    throw std::invalid_argument("[GuestWallet] No such reward: " + reward);
}

void GuestWallet::SettleWin(const std::string&, Done done) {
    // The move list is not used: the win goes straight to the reward ledger, the level unlock and
    // the economy, and `done` is answered after all three.
    MendrelRewards::RecordWin();
    Data::SaveSystem::UnlockNextLevel();
    MendrelEconomy::Win();
    Answer(done, {true, ""});
}

void GuestWallet::SettleLoss() { MendrelEconomy::Lose(); }

std::string GuestWallet::BalanceText(int diamonds) const { return "DENEME ELMAS " + std::to_string(diamonds); }

std::string GuestWallet::StoreNotice() const { return "Misafir deneme bakiyesi - Gercek odeme alinmaz"; }

bool GuestWallet::Unsaved() const { return Platform::PreferenceStore::Current().HasUnsavedChanges(); }

}  // namespace Match3::Wallet
