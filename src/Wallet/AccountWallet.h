// The signed-in account's wallet: the server is the authority, reached through the account client;
// the local ledgers only mirror it. Answers come with the server's reply, and a refusal carries the
// client's status text.
#pragma once

#include "Wallet/Wallet.h"

namespace Match3::Wallet {

class AccountWallet final : public IWallet {
public:
    void Buy(const std::string& sku, Done done) override;
    bool CanArm(const std::string& sku, int price) const override;
    void UseBooster(const std::string& sku, int price, std::function<bool()> place, Done done) override;
    void Claim(const std::string& reward, Done done) override;
    void SettleWin(const std::string& moves, Done done) override;
    void SettleLoss() override;
    void Resync() override;
    std::string BalanceText(int diamonds) const override;
    std::string StoreNotice() const override;
    bool Unsaved() const override;
};

}  // namespace Match3::Wallet
