// The registered account session and the guest answers used while none is alive.
#include "Data/AccountState.h"

#include <utility>

namespace Match3::Data {

// Forwards account calls to the session held in the weak slot, or answers for a guest when there
// is none. Each method first takes its own shared pointer, which keeps the session alive until the
// forwarded call returns even if its owner lets go meanwhile. Without a session the queries give
// false or empty values, while the operations differ in whether the caller hears of it.
bool AccountState::LoggedIn() {
    auto session = Session();
    return session && session->LoggedIn();
}

bool AccountState::Busy() {
    auto session = Session();
    return session && session->Busy();
}

bool AccountState::AwaitingRetry() {
    auto session = Session();
    return session && session->AwaitingRetry();
}

// A caller that depends on done must know beforehand that a session exists; MendrelEconomy::Begin,
// for one, sends only after LoggedIn has answered true.
void AccountState::Action(const std::string& action, const std::string& sku, IAccountSession::Completion done) {
    if (auto session = Session()) {
        session->Action(action, sku, std::move(done));
    }
}

void AccountState::Win(const std::string& moves, IAccountSession::Completion done) {
    if (auto session = Session()) session->Win(moves, std::move(done));
}

std::optional<IAccountSession::OpenAttempt> AccountState::Attempt() {
    auto session = Session();
    return session ? session->Attempt() : std::nullopt;
}

bool AccountState::AttemptPending() {
    auto session = Session();
    return session && session->AttemptPending();
}

std::string AccountState::Status() {
    auto session = Session();
    return session ? session->Status() : std::string();
}

Economy::Inventory AccountState::Owned() {
    auto session = Session();
    return session ? session->Owned() : Economy::Inventory{};
}

void AccountState::UseBooster(const std::string& sku, IAccountSession::Completion done) {
    if (auto session = Session()) {
        session->UseBooster(sku, std::move(done));
        return;
    }
    // Reached only without a session, so done has not been moved from; the test is needed because
    // calling an empty std::function throws.
    if (done) done(false);
}

std::string AccountState::Username() {
    auto session = Session();
    return session ? session->Username() : std::string();
}

std::string AccountState::Role() {
    auto session = Session();
    return session ? session->Role() : std::string();
}

// True means only that the request was handed over; whether the sign-in succeeded arrives through
// done.
bool AccountState::Authenticate(const std::string& name, const std::string& password, bool registering,
                                IAccountSession::AuthCompletion done) {
    auto session = Session();
    if (!session) return false;
    session->Authenticate(name, password, registering, std::move(done));
    return true;
}

void AccountState::RefreshProfile(IAccountSession::Completion done) {
    if (auto session = Session()) {
        session->RefreshProfile(std::move(done));
        return;
    }
    if (done) done(false);
}

void AccountState::Logout() {
    if (auto session = Session()) session->Logout();
}

}  // namespace Match3::Data
