// The guest's purchases, claims and settlements on the local ledgers.
#include "Wallet/GuestWallet.h"

#include <stdexcept>
#include <string>

#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Platform/Storage/PreferenceStore.h"

namespace Match3::Wallet {

namespace {

using Data::MendrelEconomy;
using Data::MendrelRewards;

void Answer(const Done& done, Outcome outcome) {
    if (done) done(outcome);
}

// Each claim the guest can make: its ledger rule and what a refusal tells the player.
struct GuestClaim {
    const char* reward;
    bool (*claim)();
    const char* refusal;
};
constexpr GuestClaim Claims[] = {
    {"daily", &MendrelRewards::ClaimDaily, "Bugunun hediyesi zaten alindi."},
    {"chest", &MendrelRewards::ClaimChest, "Yeni sandik icin 5 bolum tamamla."},
    {"renovate", &MendrelRewards::Renovate, "3 yildiz gerekiyor."},
};

}  // namespace

void GuestWallet::Buy(const std::string& sku, Done done) {
    if (sku == "moves5") {
        const bool paid = MendrelEconomy::Spend(MendrelEconomy::ContinuePrice);
        Answer(done, {paid, paid ? "" : "Deneme elmasi yetersiz."});
        return;
    }
    if (sku == "refill") {
        const bool filled = MendrelEconomy::Refill();
        Answer(done, {filled, filled ? "" : "Canlar zaten dolu veya elmas yetersiz."});
        return;
    }
    throw std::invalid_argument("[GuestWallet] No such product: " + sku);
}

bool GuestWallet::CanArm(const std::string&, int price) const { return MendrelEconomy::Diamonds() >= price; }

void GuestWallet::UseBooster(const std::string&, int price, std::function<bool()> place, Done done) {
    if (MendrelEconomy::Diamonds() < price) {
        Answer(done, {false, "Elmas yetersiz."});
        return;
    }
    // Paid only once the board has taken it.
    if (!place || !place()) {
        Answer(done, {false, "Bos/engelli hucre yerine renkli tas sec. Animasyonun bitmesini bekle.", true});
        return;
    }
    MendrelEconomy::Spend(price);
    Answer(done, {true, "Guclendirici hazir. Dokun veya baska guclendiriciyle birlestir."});
}

void GuestWallet::Claim(const std::string& reward, Done done) {
    for (const GuestClaim& claim : Claims) {
        if (reward != claim.reward) continue;
        const bool granted = claim.claim();
        Answer(done, {granted, granted ? "" : claim.refusal});
        return;
    }
    throw std::invalid_argument("[GuestWallet] No such reward: " + reward);
}

void GuestWallet::SettleWin(const std::string&, Done done) {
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
