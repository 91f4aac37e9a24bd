// The ledgers' view of the online account: whether one is signed in, whether a request is in flight,
// and how to send an account action. Until an account session registers itself the player is a guest.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/WeakSlot.h"
#include "Economy/Inventory.h"

namespace Match3::Data {

// Implemented by the account client; the ledgers hold it weakly, so a destroyed client reads as signed out.
class IAccountSession {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~IAccountSession() = default;
    virtual bool LoggedIn() const = 0;
    virtual bool Busy() const = 0;
    // An action whose reply was lost waits to be sent again with its id.
    virtual bool AwaitingRetry() const { return false; }
    // Sends one account action (for example "start" or "lose") with its SKU; `done` may be empty.
    virtual void Action(const std::string& action, const std::string& sku, Completion done) = 0;
    // Sends "win" with the attempt's move list, which the server replays before it pays.
    virtual void Win(const std::string& moves, Completion done) {
        (void)moves;
        Action("win", "", std::move(done));
    }
    // The attempt the last "start" opened: the server's seed and level; none before one.
    struct OpenAttempt {
        std::uint64_t seed = 0;
        int level = 0;
    };
    virtual std::optional<OpenAttempt> Attempt() const { return std::nullopt; }
    // A "start" is on its way: the attempt it opens is not known yet.
    virtual bool AttemptPending() const { return false; }
    // The text of the last outcome, shown to the player after a refusal.
    virtual std::string Status() const { return {}; }
    // The boosters the signed-in player owns on the server.
    virtual Economy::Inventory Owned() const { return {}; }
    // Uses an owned booster, or buys then uses one; `done` gets the outcome.
    virtual void UseBooster(const std::string& sku, Completion done) {
        if (done) done(false);
        (void)sku;
    }

    // The account screen's view: the signed-in player's name and role ("admin" opens the admin page).
    virtual std::string Username() const { return {}; }
    virtual std::string Role() const { return {}; }
    // Signs in (or registers) with the texts as typed; `done` gets the outcome and, on failure, the
    // message to show (the server's error or the connection message).
    using AuthCompletion = std::function<void(bool success, const std::string& message)>;
    virtual void Authenticate(const std::string& name, const std::string& password, bool registering,
                              AuthCompletion done) {
        (void)name;
        (void)password;
        (void)registering;
        if (done) done(false, {});
    }
    // Fetches the profile again; `done` gets the outcome.
    virtual void RefreshProfile(Completion done) {
        if (done) done(false);
    }
    // Signs out, restores the guest's values and announces a SignedOutEvent.
    virtual void Logout() {}

};

class AccountState : private Core::WeakSlot<IAccountSession> {
public:
    // Replaces any earlier session; an expired or empty pointer means no account client.
    using WeakSlot::Register;

    static bool LoggedIn();
    static bool Busy();
    static bool AwaitingRetry();
    // Forwards to the session; without a live session the action is dropped and `done` is not called.
    static void Action(const std::string& action, const std::string& sku, IAccountSession::Completion done = {});
    // Forwards to the session; without a live session the win is dropped and `done` is not called.
    static void Win(const std::string& moves, IAccountSession::Completion done);
    // The attempt the session's last "start" opened; none without a session.
    static std::optional<IAccountSession::OpenAttempt> Attempt();
    static bool AttemptPending();
    // The session's last outcome text; empty without one.
    static std::string Status();
    // The signed-in player's boosters; none without a session.
    static Economy::Inventory Owned();
    // Forwards to the session; without a live session `done` gets false at once.
    static void UseBooster(const std::string& sku, IAccountSession::Completion done);
    // The signed-in player's name and role; empty without a session.
    static std::string Username();
    static std::string Role();
    // Forwards to the session and returns true; false (and `done` is not called) without one.
    static bool Authenticate(const std::string& name, const std::string& password, bool registering,
                             IAccountSession::AuthCompletion done);
    // Forwards to the session; without one `done` gets false at once.
    static void RefreshProfile(IAccountSession::Completion done = {});
    static void Logout();

private:
    static std::shared_ptr<IAccountSession> Session() { return Current(); }
};

}  // namespace Match3::Data
