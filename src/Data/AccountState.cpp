// The registered account session and the guest answers used while none is alive.
#include "Data/AccountState.h"

#include <utility>

namespace Match3::Data {

namespace {

std::weak_ptr<IAccountSession>& Registered() {
    static std::weak_ptr<IAccountSession> session;
    return session;
}

}  // namespace

void AccountState::Register(std::weak_ptr<IAccountSession> session) { Registered() = std::move(session); }

std::shared_ptr<IAccountSession> AccountState::Session() { return Registered().lock(); }

bool AccountState::LoggedIn() {
    auto session = Session();
    return session && session->LoggedIn();
}

bool AccountState::Busy() {
    auto session = Session();
    return session && session->Busy();
}

void AccountState::Action(const std::string& action, const std::string& sku, IAccountSession::Completion done) {
    if (auto session = Session()) {
        session->Action(action, sku, std::move(done));
    }
}

std::string AccountState::Status() {
    auto session = Session();
    return session ? session->Status() : std::string();
}

Inventory AccountState::Owned() {
    auto session = Session();
    return session ? session->Owned() : Inventory{};
}

void AccountState::UseBooster(const std::string& sku, IAccountSession::Completion done) {
    if (auto session = Session()) {
        session->UseBooster(sku, std::move(done));
        return;
    }
    if (done) done(false);
}

void AccountState::RefreshProfile() {
    if (auto session = Session()) session->RefreshProfile();
}

}  // namespace Match3::Data
