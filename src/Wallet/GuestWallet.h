// The guest's wallet: the local ledgers of lives, diamonds and rewards are the authority, and every
// answer comes at once.
#pragma once

#include "Wallet/Wallet.h"

namespace Match3::Wallet {

class GuestWallet final : public IWallet {
public:
    void Buy(const std::string& sku, Done done) override;
    bool CanArm(const std::string& sku, int price) const override;
    void UseBooster(const std::string& sku, int price, std::function<bool()> place, Done done) override;
    void Claim(const std::string& reward, Done done) override;
    void SettleWin(const std::string& moves, Done done) override;
    void SettleLoss() override;
    std::string BalanceText(int diamonds) const override;
    std::string StoreNotice() const override;
    bool Unsaved() const override;
};

}  // namespace Match3::Wallet
