// The ledgers' view of the account client (Data::AccountState): each question and request goes to the
// client while it lives, and a destroyed client reads as signed out.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Data/AccountState.h"

namespace Match3::Data {

class AccountClient;

class AccountSession final : public IAccountSession {
public:
    explicit AccountSession(std::weak_ptr<AccountClient> client) : owner(std::move(client)) {}

    bool LoggedIn() const override;
    bool Busy() const override;
    bool AwaitingRetry() const override;
    void Action(const std::string& action, const std::string& sku, Completion done) override;
    void Win(const std::string& moves, Completion done) override;
    std::optional<OpenAttempt> Attempt() const override;
    bool AttemptPending() const override;
    std::string Status() const override;
    Economy::Inventory Owned() const override;
    void UseBooster(const std::string& sku, Completion done) override;
    std::string Username() const override;
    std::string Role() const override;
    void Authenticate(const std::string& name, const std::string& password, bool registering,
                      AuthCompletion done) override;
    void RefreshProfile(Completion done) override;
    void Logout() override;

private:
    std::shared_ptr<AccountClient> Live() const;
    std::weak_ptr<AccountClient> owner;
};

}  // namespace Match3::Data
