// The account client as the ledgers see it.
#include "Data/Account/AccountSession.h"

#include <utility>

#include "Data/AccountClient.h"

namespace Match3::Data {

// Passes the ledgers' questions and requests on to the account client without keeping it alive.
// Every method first calls Live(), which locks the weak reference for the length of that call and
// also turns away a client that is still allocated but no longer alive. Without a client,
// questions answer false, empty or nothing, the same as for a signed-out player. Requests are then
// dropped without calling their completion, except UseBooster, which answers false.
std::shared_ptr<AccountClient> AccountSession::Live() const {
    auto client = owner.lock();
    return client && client->IsAlive() ? client : nullptr;
}

bool AccountSession::LoggedIn() const {
    auto client = Live();
    return client && client->HasProfile();
}

bool AccountSession::Busy() const {
    auto client = Live();
    return client && client->IsBusy();
}

bool AccountSession::AwaitingRetry() const {
    auto client = Live();
    return client && client->HasUnanswered();
}

void AccountSession::Action(const std::string& action, const std::string& sku, Completion done) {
    if (auto client = Live()) client->Action(action, sku, std::move(done));
}

void AccountSession::Win(const std::string& moves, Completion done) {
    if (auto client = Live()) client->Win(moves, std::move(done));
}

std::optional<IAccountSession::OpenAttempt> AccountSession::Attempt() const {
    auto client = Live();
    return client ? client->Attempt() : std::nullopt;
}

bool AccountSession::AttemptPending() const {
    auto client = Live();
    return client && client->AttemptPending();
}

std::string AccountSession::Status() const {
    auto client = Live();
    return client ? client->Status() : std::string();
}

// Returns a copy, so the result stays valid when a later reply replaces the profile. No client, no
// profile and a profile without an inventory all read as an empty inventory.
Economy::Inventory AccountSession::Owned() const {
    auto client = Live();
    return client && client->Profile() && client->Profile()->inventory ? *client->Profile()->inventory : Economy::Inventory{};
}

void AccountSession::UseBooster(const std::string& sku, Completion done) {
    if (auto client = Live()) {
        client->UseBooster(sku, std::move(done));
    } else if (done) {
        // The caller hears at once that the booster was not used, where the other requests stay
        // silent.
        done(false);
    }
}

std::string AccountSession::Username() const {
    auto client = Live();
    return client && client->Profile() ? client->Profile()->username : std::string();
}

std::string AccountSession::Role() const {
    auto client = Live();
    return client && client->Profile() ? client->Profile()->role : std::string();
}

void AccountSession::Authenticate(const std::string& name, const std::string& password, bool registering,
                                  AuthCompletion done) {
    if (auto client = Live()) client->Authenticate(name, password, registering, std::move(done));
}

void AccountSession::RefreshProfile(Completion done) {
    if (auto client = Live()) client->RefreshProfile(std::move(done));
}

void AccountSession::Logout() {
    if (auto client = Live()) client->Logout();
}

}  // namespace Match3::Data
