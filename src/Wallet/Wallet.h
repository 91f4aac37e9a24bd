// The seam between the screens and the ledgers. Every purchase, booster use and claim, and the settling
// of a level attempt, goes through the wallet of the moment: the guest's, on the local ledgers, or the
// signed-in account's, through the account client. A screen asks the wallet and shows its outcome; it
// never asks which wallet it has.
#pragma once

#include <functional>
#include <string>

namespace Match3::Wallet {

struct Outcome {
    bool ok = false;
    // What the player is told: why it was refused (the ledger's words for a guest, the server's for an
    // account), or for a booster what became of it. Empty where the screen's own text says it all.
    std::string message;
    // A refused booster stays armed: the refusal concerns this cell or this reply only.
    bool keepArmed = false;
};
using Done = std::function<void(const Outcome&)>;

class IWallet {
public:
    virtual ~IWallet() = default;

    // Buys five more moves (Catalogue::ContinueSku) or a full set of lives (Catalogue::RefillSku).
    virtual void Buy(const std::string& sku, Done done) = 0;
    // Whether a booster of `sku` may be armed at `price`: owned already, or affordable.
    virtual bool CanArm(const std::string& sku, int price) const = 0;
    // Uses an armed booster: `place` puts it on the board and says whether the board took it. A guest
    // pays only for a placement the board took; an account's server takes an owned one or sells one
    // first, and the board gets it on the reply.
    virtual void UseBooster(const std::string& sku, int price, std::function<bool()> place, Done done) = 0;
    // Claims the daily gift, the chest of wins or a renovation (the catalogue's DailyAction, ChestAction
    // and RenovateAction).
    virtual void Claim(const std::string& reward, Done done) = 0;
    // Settles the level attempt just won with its move list; `done` gets whether it was recorded.
    virtual void SettleWin(const std::string& moves, Done done) = 0;
    // Settles the attempt as lost, once.
    virtual void SettleLoss() = 0;
    // Fetches the balances again from wherever they are kept.
    virtual void Resync() {}

    // The balance as the status bar shows it, the store's line on what a purchase costs for real.
    virtual std::string BalanceText(int diamonds) const = 0;
    virtual std::string StoreNotice() const = 0;
    // The last change was not kept (its only copy is a preference file that could not be written).
    virtual bool Unsaved() const = 0;
};

// The account's wallet while one is signed in, else the guest's.
IWallet& Current();

}  // namespace Match3::Wallet
