// The account's purchases, claims and settlements, sent through the account client.
#include "Wallet/AccountWallet.h"

#include <string>
#include <utility>

#include "Data/AccountState.h"
#include "Data/MendrelEconomy.h"
#include "Economy/Catalogue.h"

namespace Match3::Wallet {

namespace {

using Data::AccountState;

// The server's verdict as an outcome: a refusal says what the client last heard.
Data::IAccountSession::Completion Verdict(Done done) {
    return [done = std::move(done)](bool ok) {
        if (done) done({ok, ok ? "" : AccountState::Status(), true});
    };
}

}  // namespace

void AccountWallet::Buy(const std::string& sku, Done done) { AccountState::Action(Economy::Catalogue::BuyAction, sku, Verdict(std::move(done))); }

bool AccountWallet::CanArm(const std::string& sku, int price) const {
    return AccountState::Owned().Count(sku) >= 1 || Data::MendrelEconomy::Diamonds() >= price;
}

void AccountWallet::UseBooster(const std::string& sku, int, std::function<bool()> place, Done done) {
    AccountState::UseBooster(sku, [place = std::move(place), done = std::move(done)](bool ok) {
        if (!ok) {
            if (done) done({false, AccountState::Status(), true});
            return;
        }
        // The server has taken the booster; the board gets it now.
        if (place) place();
        if (done) done({true, "Guclendirici yerlestirildi. Hamle harcanmadi."});
    });
}

void AccountWallet::Claim(const std::string& reward, Done done) {
    // The server judges the claim. A reply that does not come opens the connection dialog from the
    // account client instead.
    AccountState::Action(reward, "", Verdict(std::move(done)));
}

void AccountWallet::SettleWin(const std::string& moves, Done done) {
    // The mirrored attempt closes; the server replays the moves, records the win and sends the progress.
    Data::MendrelEconomy::Win();
    AccountState::Win(moves, Verdict(std::move(done)));
}

void AccountWallet::SettleLoss() { Data::MendrelEconomy::Lose(); }

void AccountWallet::Resync() { AccountState::RefreshProfile(); }

std::string AccountWallet::BalanceText(int diamonds) const { return "ELMAS " + std::to_string(diamonds); }

std::string AccountWallet::StoreNotice() const { return "Hesap bakiyesi sunucudan dogrulanir. Gercek odeme alinmaz."; }

bool AccountWallet::Unsaved() const { return false; }

}  // namespace Match3::Wallet
