// The account client: start-up, the request path and the account operations with their retry.
#include "Data/AccountClient.h"

#include <charconv>
#include <utility>

#include "Core/EventBus.h"
#include "Core/WeakSlot.h"
#include "Data/Account/AccountSession.h"
#include "Data/AccountEvents.h"
#include "Data/AccountState.h"
#include "Data/HomeNotice.h"
#include "Data/NetworkFailure.h"
#include "Data/ServerSettings.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/System/Uuid.h"

namespace Match3::Data {

namespace {

// Runs the player's account session as a single component in the persistent scene. Start-up loads
// the stored token, shows the cached profile and then asks the server for a fresh one. Operations
// go through Request one at a time: busy holds from sending until Finish, which updates the
// status, applies the profile or signs out, and then calls the operation's callback. An action
// left without a clear answer waits in unanswered and is sent again under its old id before any
// other request.
constexpr const char* Tag = "[AccountClient] ";

// The process's one client.
using CurrentClient = Core::WeakSlot<AccountClient>;

}  // namespace

void AccountClient::Boot(Platform::Engine& engine) {
    // Calling this again while a client lives does nothing.
    if (Current()) return;
    engine.PersistentScene().CreateObject(ObjectName)->AddComponent<AccountClient>();
}

std::shared_ptr<AccountClient> AccountClient::Current() {
    auto client = CurrentClient::Current();
    // A destroyed client that something still holds counts as none.
    return client && client->IsAlive() ? client : nullptr;
}

bool AccountClient::LoggedIn() {
    auto client = Current();
    return client && client->HasProfile();
}

bool AccountClient::Busy() {
    auto client = Current();
    return client && client->IsBusy();
}

void AccountClient::Awake() {
    // A second client removes itself before registering anything, so the first keeps its place and
    // its session.
    if (Current()) {
        Destroy();
        return;
    }
    CurrentClient::Register(Self<AccountClient>());
    GetEngine().DontDestroyOnLoad(Object().shared_from_this());
    // The session gets only a weak handle, so the client owning it makes no ownership cycle.
    session = std::make_shared<AccountSession>(Handle<AccountClient>());
    AccountState::Register(session);

    // This has to come before the token check: it may drop a token from another server, and the
    // branch below then brings the guest's values back.
    if (transport.LoadStored()) HomeNotice::Post(SessionEnded);
    if (!transport.HasToken()) {
        // A mirrored profile without its token (the credential file deleted, the keyring gone): the
        // values on the device are the account's, not the guest's, so the guest's come back.
        if (ProfileSync::Mirrored()) {
            Platform::Log::Warning(std::string(Tag) + "The stored session is gone; the guest's own values come back.");
            ProfileSync::RestoreGuest();
        }
        return;
    }
    if (auto cached = ProfileSync::Cached()) {
        // The last known server state shows before the network answers.
        Apply(*cached);
    }
    // The callback runs after Finish has set the status, so the start-up text replaces the general
    // one.
    RefreshProfile([weak = Handle<AccountClient>()](bool ok) {
        if (auto self = weak.lock()) self->status = ok ? Loaded : StartOffline;
    });
}

void AccountClient::OnDestroy() {
    // A duplicate that destroyed itself in Awake must not unregister the real client.
    if (CurrentClient::Current().get() == this) {
        CurrentClient::Register({});
        AccountState::Register({});
    }
    session.reset();
}

void AccountClient::Request(const std::string& route, std::optional<std::string> body, bool applyProfile,
                            Outcome done) {
    // The waiting request goes on once the resend is accepted or rejected. Resend has emptied
    // unanswered by then, so this branch is not taken a second time.
    if (unanswered) {
        Resend([weak = Handle<AccountClient>(), route, body = std::move(body), applyProfile, done = std::move(done)] {
            if (auto self = weak.lock(); self && self->IsAlive()) self->Request(route, body, applyProfile, done);
        });
        return;
    }
    status = Connecting;
    busy = true;
    // The lambda may hold a plain this, because the polling routine dies with the client given as
    // its owner.
    transport.Send(GetEngine(), Handle<AccountClient>(), route, std::move(body),
                   [this, applyProfile, done = std::move(done)](const AccountTransport::Outcome& outcome) {
                       Finish(outcome, applyProfile, done);
                       // Comes after the operation's callback; if that started another request,
                       // the lose waits for that one to finish.
                       SendPendingLose();
                   });
}

void AccountClient::Finish(const AccountTransport::Outcome& outcome, bool applyProfile, const Outcome& done) {
    const auto& reply = outcome.reply;
    // Cleared before the callback runs, so the callback can start the next request, as UseBooster
    // does between buying and consuming.
    busy = false;
    if (outcome.success) {
        // Sign-in and logout pass false here; Authenticate applies the profile itself after
        // checking that a token came with it.
        if (applyProfile) {
            if (auto server = ProfileSync::Usable(reply->profile)) Apply(*server);
        }
        status = Synced;
    } else {
        status = reply && reply->error ? *reply->error : NoConnection;
        // The sign-out is complete before done runs, so the callback already sees the signed-out
        // state.
        if (outcome.revoked) {
            Platform::Log::Warning(std::string(Tag) + "The server refused the session; signing out.");
            SignOutLocally(reply && reply->error && !reply->error->empty() ? *reply->error : std::string(SessionEnded));
        }
    }
    if (done) done(outcome.success, reply);
}

void AccountClient::NoteAttempt(const std::string& action, bool ok, const std::optional<AccountReply>& reply) {
    // Any outcome of a start ends the wait, even a failed one.
    if (action == "start") attemptPending = false;
    // A settled attempt is no longer the one a level scene plays.
    if ((ok && action == "win") || action == "lose") attempt.reset();
    if (!ok || action != "start" || !reply || !reply->seed || !reply->level) return;
    // The attempt the level scene plays: the board is drawn from the server's seed.
    std::uint64_t seed = 0;
    const std::string& text = *reply->seed;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The whole text must be a decimal number that fits 64 bits. "12345" is taken; "123x" stops
    // before the end, and "-1" and "18446744073709551616" give an error code, so no attempt is
    // set.
    if (code == std::errc() && end == text.data() + text.size()) attempt = {{seed, *reply->level}};
}

// Needs unanswered to be set. The optional continuation runs once the server has accepted or
// rejected the old action.
void AccountClient::Resend(std::function<void()> then) {
    Unanswered lost = std::move(*unanswered);
    // Has to be empty before Request is called, or Request would come straight back here.
    unanswered.reset();
    Platform::Log::Info(std::string(Tag) + "Sending the unanswered " + lost.action + " again before the next request.");
    Request("action", Platform::JsonMapper::ToJson(ActionBody{lost.action, lost.sku, lost.id, lost.moves}), true,
            [this, lost, then = std::move(then)](bool ok, const std::optional<AccountReply>& reply) {
                NoteAttempt(lost.action, ok, reply);
                // A rejection settles the action as well: the server has answered, so sending it
                // again is pointless.
                if (ok || (reply && reply->rejected)) {
                    if (then) then();
                    return;
                }
                unanswered = lost;
                NetworkFailure::Report(status, [weak = Handle<AccountClient>()] {
                    // The retry may come late, when the client is gone, another request has
                    // settled the action or one is running; it then does nothing.
                    if (auto self = weak.lock(); self && self->IsAlive() && self->unanswered && !self->busy) {
                        self->Resend({});
                    }
                });
            });
}

void AccountClient::SendPendingLose() {
    // The callback that ran just before may have started a request or destroyed the client.
    if (!pendingLose || busy || !IsAlive()) return;
    // One flag stands for the lose, so several reported during one request are sent as a single
    // action.
    pendingLose = false;
    if (HasProfile()) Action("lose", "");
}

// The old account's profile, waiting lose and unanswered action go first, so nothing of it is sent
// later. The event comes last, when listeners can already read the restored guest values.
void AccountClient::SignOutLocally(const std::string& notice) {
    if (!notice.empty()) HomeNotice::Post(notice);
    profiles.Forget();
    pendingLose = false;
    unanswered.reset();
    transport.Forget();
    ProfileSync::RestoreGuest();
    Core::EventBus::Publish(SignedOutEvent{});
}

void AccountClient::Authenticate(const std::string& name, const std::string& password, bool registerAccount,
                                 MessageDone done) {
    if (busy) return;
    // Has to happen before the request, since a successful sign-in overwrites the ledgers. It does
    // nothing while an account's values are mirrored.
    profiles.CacheGuest();
    const std::string route = registerAccount ? "auth/register" : "auth/login";
    Request(route, Platform::JsonMapper::ToJson(AuthBody{name, password}), false,
            [this, issuer = ServerSettings::Current().address, done = std::move(done)](
                bool ok, const std::optional<AccountReply>& reply) {
                auto server = ok ? ProfileSync::Usable(reply->profile) : std::nullopt;
                if (ok && (reply->token.empty() || !server)) {
                    // Without both a token and a profile there is no session to keep.
                    Platform::Log::Warning(std::string(Tag) + "Sign-in reply without token or profile.");
                    // Finish has already reported success here, so both the status and the result
                    // are turned back into a failure.
                    status = NoConnection;
                    ok = false;
                }
                if (!ok) {
                    if (done) done(false, status);
                    return;
                }
                transport.Keep(reply->token, issuer);
                Apply(*server);
                if (done) done(true, Loaded);
            });
}

// While another request runs this returns without calling done.
void AccountClient::RefreshProfile(Done done) {
    if (busy) return;
    Request("me", std::nullopt, true, [done = std::move(done)](bool ok, const std::optional<AccountReply>&) {
        if (done) done(ok);
    });
}

// The callback gets the whole reply, not just the result, because the community data is in it.
void AccountClient::Community(ReplyDone done) {
    if (busy) return;
    Request("community", std::nullopt, true, std::move(done));
}

void AccountClient::Clan(const std::string& action, const std::string& name, int clan, int step, MessageDone done) {
    if (busy) return;
    Request("clan", Platform::JsonMapper::ToJson(ClanBody{action, name, clan, step}), true,
            [this, done = std::move(done)](bool ok, const std::optional<AccountReply>&) {
                if (done) done(ok, status);
            });
}

void AccountClient::Logout() {
    if (busy) return;
    // The "{}" body makes this a POST. The local sign-out follows whatever the outcome, even
    // without a connection, and the transport never marks this route as revoked, so it runs once.
    Request("logout", std::string("{}"), false,
            [this](bool, const std::optional<AccountReply>&) { SignOutLocally(); });
}

void AccountClient::Action(const std::string& action, const std::string& sku, Done done, std::string id) {
    Send(action, sku, std::nullopt, std::move(done), std::move(id));
}

// Differs from Action only in carrying the moves, which other actions leave unset.
void AccountClient::Win(const std::string& moves, Done done, std::string id) {
    Send("win", "", moves, std::move(done), std::move(id));
}

void AccountClient::Send(const std::string& action, const std::string& sku, const std::optional<std::string>& moves,
                         Done done, std::string id) {
    if (busy) {
        // A lose must not get lost behind a running request, so it is remembered and sent later;
        // its callback is not kept. Other actions are refused at once.
        if (action == "lose" && sku.empty()) {
            pendingLose = true;
        } else if (done) {
            done(false);
        }
        return;
    }
    // A new action gets a fresh id; a retry brings its own.
    if (id.empty()) id = Platform::Uuid::NewV4();
    if (action == "start") {
        // The old attempt goes before the new start is sent, so a failed start leaves none to
        // play.
        attempt.reset();
        attemptPending = true;
    }
    // The retry of the unanswered action itself is this request, not one to send it before.
    if (unanswered && unanswered->id == id) unanswered.reset();
    Request("action", Platform::JsonMapper::ToJson(ActionBody{action, sku, id, moves}), true,
            [this, action, sku, moves, id, done = std::move(done)](bool ok, const std::optional<AccountReply>& reply) {
                NoteAttempt(action, ok, reply);
                if (ok || (reply && reply->rejected)) {
                    if (done) done(ok);
                    return;
                }
                // Not answered: the server may or may not have applied it, so the retry keeps the id.
                unanswered = Unanswered{action, sku, id, moves};
                NetworkFailure::Report(status, [weak = Handle<AccountClient>(), action, sku, moves, done, id] {
                    // Send finds the same id in unanswered and clears it, so the retry goes out
                    // once and not behind a resend of itself.
                    if (auto self = weak.lock(); self && self->IsAlive()) self->Send(action, sku, moves, done, id);
                });
            });
}

// Uses an owned booster directly, or buys one first and consumes it only if the purchase
// succeeded. Each step is an action of its own with its own id, so an unanswered consume is
// retried without buying again.
void AccountClient::UseBooster(const std::string& sku, Done done) {
    if (!HasProfile() || busy) {
        if (done) done(false);
        return;
    }
    const auto& owned = Profile()->inventory;
    // A profile without an inventory counts as owning none and leads to a purchase.
    if (owned && owned->Count(sku) > 0) {
        Action("consume", sku, std::move(done));
        return;
    }
    Action("buy", sku, [this, sku, done = std::move(done)](bool bought) {
        if (!bought) {
            if (done) done(false);
            return;
        }
        Action("consume", sku, done);
    });
}

}  // namespace Match3::Data
