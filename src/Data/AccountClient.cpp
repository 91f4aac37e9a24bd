// The account client: start-up, the request routine, the profile reconciliation and the guest snapshot.
#include "Data/AccountClient.h"

#include <charconv>
#include <utility>

#include "Core/EventBus.h"
#include "Data/AccountEvents.h"
#include "Data/AccountState.h"
#include "Data/HomeNotice.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/NetworkFailure.h"
#include "Data/SaveSystem.h"
#include "Data/ServerSettings.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/CredentialStore.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/PercentEncoding.h"
#include "Platform/System/Uuid.h"

namespace Match3::Data {

namespace {

constexpr const char* Tag = "[AccountClient] ";

std::weak_ptr<AccountClient>& CurrentSlot() {
    static std::weak_ptr<AccountClient> current;
    return current;
}

Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

std::int64_t ParseInt64(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return (ec == std::errc() && ptr == end) ? value : 0;
}

// A profile without a name counts as none.
std::optional<AccountProfile> Usable(const std::optional<AccountProfile>& candidate) {
    if (!candidate || candidate->username.empty()) return std::nullopt;
    return candidate;
}

bool IsAuthRoute(const std::string& route) { return route == "auth/login" || route == "auth/register"; }

}  // namespace

// The ledgers' view of this client (Data::AccountState); it dies with the client.
class AccountClient::Session final : public IAccountSession {
public:
    explicit Session(std::weak_ptr<AccountClient> client) : owner(std::move(client)) {}
    bool LoggedIn() const override {
        auto client = owner.lock();
        return client && client->IsAlive() && client->HasProfile();
    }
    bool Busy() const override {
        auto client = owner.lock();
        return client && client->IsAlive() && client->IsBusy();
    }
    bool AwaitingRetry() const override {
        auto client = Live();
        return client && client->HasUnanswered();
    }
    void Action(const std::string& action, const std::string& sku, Completion done) override {
        if (auto client = Live()) client->Action(action, sku, std::move(done));
    }
    void Win(const std::string& moves, Completion done) override {
        if (auto client = Live()) client->Win(moves, std::move(done));
    }
    std::optional<OpenAttempt> Attempt() const override {
        auto client = Live();
        return client ? client->Attempt() : std::nullopt;
    }
    bool AttemptPending() const override {
        auto client = Live();
        return client && client->AttemptPending();
    }
    std::string Status() const override {
        auto client = Live();
        return client ? client->Status() : std::string();
    }
    Inventory Owned() const override {
        auto client = Live();
        return client && client->Profile() && client->Profile()->inventory ? *client->Profile()->inventory : Inventory{};
    }
    void UseBooster(const std::string& sku, Completion done) override {
        if (auto client = Live()) {
            client->UseBooster(sku, std::move(done));
        } else if (done) {
            done(false);
        }
    }
    std::string Username() const override {
        auto client = Live();
        return client && client->Profile() ? client->Profile()->username : std::string();
    }
    std::string Role() const override {
        auto client = Live();
        return client && client->Profile() ? client->Profile()->role : std::string();
    }
    void Authenticate(const std::string& name, const std::string& password, bool registering,
                      AuthCompletion done) override {
        if (auto client = Live()) client->Authenticate(name, password, registering, std::move(done));
    }
    void RefreshProfile(Completion done) override {
        if (auto client = Live()) client->RefreshProfile(std::move(done));
    }
    void Logout() override {
        if (auto client = Live()) client->Logout();
    }

private:
    std::shared_ptr<AccountClient> Live() const {
        auto client = owner.lock();
        return client && client->IsAlive() ? client : nullptr;
    }
    std::weak_ptr<AccountClient> owner;
};

void AccountClient::Boot(Platform::Engine& engine) {
    if (Current()) return;
    engine.PersistentScene().CreateObject(ObjectName)->AddComponent<AccountClient>();
}

std::shared_ptr<AccountClient> AccountClient::Current() {
    auto client = CurrentSlot().lock();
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

std::string AccountClient::Url(const std::string& route) {
    return ServerSettings::Current().address + ApiPath + Platform::PercentEncode(route);
}

void AccountClient::Awake() {
    if (Current()) {
        Destroy();
        return;
    }
    CurrentSlot() = Self<AccountClient>();
    GetEngine().DontDestroyOnLoad(Object().shared_from_this());
    session = std::make_shared<Session>(Handle<AccountClient>());
    AccountState::Register(session);

    token = Platform::CredentialStore::Current().Get(TokenKey);
    const std::string address = ServerSettings::Current().address;
    if (!token.empty()) {
        const std::string issuer = Store().GetString(ServerKey, "");
        if (issuer.empty()) {
            // Stored before the address was kept beside it: it can only have come from this one.
            Store().SetString(ServerKey, address);
            Store().Flush();
        } else if (issuer != address) {
            Platform::Log::Warning(std::string(Tag) + "The stored session belongs to another server; it is not used.");
            token.clear();
            Platform::CredentialStore::Current().Delete(TokenKey);
            Store().DeleteKey(ServerKey);
            HomeNotice::Post(SessionEnded);
        }
    }
    if (token.empty()) {
        // A mirrored profile without its token (the credential file deleted, the keyring gone): the
        // values on the device are the account's, not the guest's, so the guest's come back.
        if (Store().HasKey(ProfileKey)) {
            Platform::Log::Warning(std::string(Tag) + "The stored session is gone; the guest's own values come back.");
            RestoreGuest();
        }
        return;
    }
    if (auto cached = Usable(Platform::JsonMapper::FromJson<AccountProfile>(Store().GetString(ProfileKey, "{}")))) {
        // The last known server state shows before the network answers.
        Apply(*cached);
    }
    RefreshProfile([weak = Handle<AccountClient>()](bool ok) {
        if (auto self = weak.lock()) self->status = ok ? Loaded : StartOffline;
    });
}

void AccountClient::OnDestroy() {
    if (CurrentSlot().lock().get() == this) {
        CurrentSlot().reset();
        AccountState::Register({});
    }
    session.reset();
}

void AccountClient::Request(const std::string& route, std::optional<std::string> body, bool applyProfile,
                            Outcome done) {
    if (unanswered) {
        Resend([weak = Handle<AccountClient>(), route, body = std::move(body), applyProfile, done = std::move(done)] {
            if (auto self = weak.lock(); self && self->IsAlive()) self->Request(route, body, applyProfile, done);
        });
        return;
    }
    status = Connecting;
    busy = true;
    const ServerSettings& settings = ServerSettings::Current();
    Platform::Net::HttpRequest request;
    request.url = Url(route);
    request.timeoutSeconds = TimeoutSeconds;
    request.maxReplyBytes = MaxReplyBytes;
    request.extraAuthority = settings.authorityFile;
    if (body) {
        request.method = Platform::Net::HttpRequest::Method::Post;
        request.body = std::move(*body);
        request.headers.emplace_back("Content-Type", "application/json");
    }
    // The token goes only to the server that issued it.
    const bool authenticated = !token.empty() && Store().GetString(ServerKey, "") == settings.address;
    if (authenticated) request.headers.emplace_back("Authorization", "Bearer " + token);
    auto call = GetEngine().Http().Send(std::move(request));
    // The routine dies with the client, and with it the call and its transfer.
    GetEngine().StartRoutine(Handle<AccountClient>(), [this, call, route, applyProfile, authenticated,
                                                       done = std::move(done)]() {
        if (!call->Done()) return true;
        const auto& response = call->Response();
        if (!response.Succeeded()) {
            Platform::Log::Info(std::string(Tag) + "Request " + route + " ended: " +
                                Platform::Net::TransportName(response.transport) + ", HTTP " +
                                std::to_string(response.status) + ".");
        }
        // A token the server no longer accepts ends the session (sign-out handles its own reply).
        const bool revoked = authenticated && response.TransferOk() && response.status == 401 &&
                             !IsAuthRoute(route) && route != "logout";
        Finish(response, applyProfile, revoked, done);
        SendPendingLose();
        return false;
    });
}

void AccountClient::Finish(const Platform::Net::HttpResponse& response, bool applyProfile, bool revoked,
                           const Outcome& done) {
    std::optional<AccountReply> reply;
    if (response.TransferOk()) reply = Platform::JsonMapper::FromJson<AccountReply>(response.body);
    if (reply) reply->rejected = response.status >= 400 && response.status < 500;
    const bool success = response.Succeeded() && reply && (!reply->error || reply->error->empty());
    busy = false;
    if (success) {
        if (applyProfile) {
            if (auto server = Usable(reply->profile)) Apply(*server);
        }
        status = Synced;
    } else {
        status = reply && reply->error ? *reply->error : NoConnection;
        if (revoked) {
            Platform::Log::Warning(std::string(Tag) + "The server refused the session; signing out.");
            SignOutLocally(reply && reply->error && !reply->error->empty() ? *reply->error : std::string(SessionEnded));
        }
    }
    if (done) done(success, reply);
}

void AccountClient::NoteAttempt(const std::string& action, bool ok, const std::optional<AccountReply>& reply) {
    if (action == "start") attemptPending = false;
    // A settled attempt is no longer the one a level scene plays.
    if ((ok && action == "win") || action == "lose") attempt.reset();
    if (!ok || action != "start" || !reply || !reply->seed || !reply->level) return;
    // The attempt the level scene plays: the board is drawn from the server's seed.
    std::uint64_t seed = 0;
    const std::string& text = *reply->seed;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (code == std::errc() && end == text.data() + text.size()) attempt = {{seed, *reply->level}};
}

void AccountClient::Resend(std::function<void()> then) {
    Unanswered lost = std::move(*unanswered);
    unanswered.reset();
    Platform::Log::Info(std::string(Tag) + "Sending the unanswered " + lost.action + " again before the next request.");
    Request("action", Platform::JsonMapper::ToJson(ActionBody{lost.action, lost.sku, lost.id, lost.moves}), true,
            [this, lost, then = std::move(then)](bool ok, const std::optional<AccountReply>& reply) {
                NoteAttempt(lost.action, ok, reply);
                if (ok || (reply && reply->rejected)) {
                    if (then) then();
                    return;
                }
                unanswered = lost;
                NetworkFailure::Report(status, [weak = Handle<AccountClient>()] {
                    if (auto self = weak.lock(); self && self->IsAlive() && self->unanswered && !self->busy) {
                        self->Resend({});
                    }
                });
            });
}

void AccountClient::SendPendingLose() {
    if (!pendingLose || busy || !IsAlive()) return;
    pendingLose = false;
    if (HasProfile()) Action("lose", "");
}

void AccountClient::Apply(const AccountProfile& server) {
    profile = server;
    MendrelEconomy::ApplyServer(server.lives, server.diamonds, server.nextLife);
    SaveSystem::SaveCurrentLevel(server.level);
    SetRewards(server.wins, server.stars, server.streak, server.renovations, server.chests, server.daily);
    Store().SetString(ProfileKey, Platform::JsonMapper::ToJson(server));
    Store().Flush();
}

void AccountClient::SetRewards(int wins, int stars, int streak, int renovations, int chests,
                               const std::string& daily) {
    auto& store = Store();
    store.SetInt(MendrelRewards::WinsKey, wins);
    store.SetInt(MendrelRewards::StarsKey, stars);
    store.SetInt(MendrelRewards::StreakKey, streak);
    store.SetInt(MendrelRewards::RenovationsKey, renovations);
    store.SetInt(MendrelRewards::ChestsKey, chests);
    store.SetString(MendrelRewards::DayKey, daily);
}

void AccountClient::CacheGuest() {
    // The values on the device are a guest's only while no account's are mirrored there; otherwise
    // the snapshot that holds the guest's is kept.
    if (HasProfile() || Store().HasKey(ProfileKey)) return;
    GuestCache guest;
    guest.lives = MendrelEconomy::Lives();
    guest.gems = MendrelEconomy::Diamonds();
    guest.level = SaveSystem::GetCurrentLevel();
    guest.wins = MendrelRewards::Wins();
    guest.stars = MendrelRewards::Stars();
    guest.streak = MendrelRewards::Streak();
    guest.renovations = MendrelRewards::Renovations();
    guest.chests = Store().GetInt(MendrelRewards::ChestsKey, 0);
    guest.next = Store().GetString(MendrelEconomy::NextKey, "0");
    guest.daily = Store().GetString(MendrelRewards::DayKey, "");
    Store().SetString(GuestKey, Platform::JsonMapper::ToJson(guest));
    Store().Flush();
}

void AccountClient::SignOutLocally(const std::string& notice) {
    if (!notice.empty()) HomeNotice::Post(notice);
    token.clear();
    profile.reset();
    pendingLose = false;
    unanswered.reset();
    Platform::CredentialStore::Current().Delete(TokenKey);
    Store().DeleteKey(ServerKey);
    RestoreGuest();
    Core::EventBus::Publish(SignedOutEvent{});
}

void AccountClient::RestoreGuest() {
    Store().DeleteKey(ProfileKey);
    const std::string saved = Store().GetString(GuestKey, "");
    if (!saved.empty()) {
        if (auto guest = Platform::JsonMapper::FromJson<GuestCache>(saved)) {
            MendrelEconomy::ApplyServer(guest->lives, guest->gems, ParseInt64(guest->next));
            SaveSystem::SaveCurrentLevel(guest->level);
            SetRewards(guest->wins, guest->stars, guest->streak, guest->renovations, guest->chests, guest->daily);
        } else {
            Platform::Log::Warning(std::string(Tag) + "The saved guest values are not readable; the account's stay.");
        }
    }
    Store().Flush();
    MendrelEconomy::Reload();
}

void AccountClient::Authenticate(const std::string& name, const std::string& password, bool registerAccount,
                                 MessageDone done) {
    if (busy) return;
    CacheGuest();
    const std::string route = registerAccount ? "auth/register" : "auth/login";
    Request(route, Platform::JsonMapper::ToJson(AuthBody{name, password}), false,
            [this, issuer = ServerSettings::Current().address, done = std::move(done)](
                bool ok, const std::optional<AccountReply>& reply) {
                auto server = ok ? Usable(reply->profile) : std::nullopt;
                if (ok && (reply->token.empty() || !server)) {
                    // Without both a token and a profile there is no session to keep.
                    Platform::Log::Warning(std::string(Tag) + "Sign-in reply without token or profile.");
                    status = NoConnection;
                    ok = false;
                }
                if (!ok) {
                    if (done) done(false, status);
                    return;
                }
                token = reply->token;
                Store().SetString(ServerKey, issuer);
                if (!Platform::CredentialStore::Current().Set(TokenKey, token)) {
                    Platform::Log::Warning(std::string(Tag) + "The session could not be stored; it lasts until the game closes.");
                }
                Apply(*server);
                if (done) done(true, Loaded);
            });
}

void AccountClient::RefreshProfile(Done done) {
    if (busy) return;
    Request("me", std::nullopt, true, [done = std::move(done)](bool ok, const std::optional<AccountReply>&) {
        if (done) done(ok);
    });
}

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
    Request("logout", std::string("{}"), false,
            [this](bool, const std::optional<AccountReply>&) { SignOutLocally(); });
}

void AccountClient::Action(const std::string& action, const std::string& sku, Done done, std::string id) {
    Send(action, sku, std::nullopt, std::move(done), std::move(id));
}

void AccountClient::Win(const std::string& moves, Done done, std::string id) {
    Send("win", "", moves, std::move(done), std::move(id));
}

void AccountClient::Send(const std::string& action, const std::string& sku, const std::optional<std::string>& moves,
                         Done done, std::string id) {
    if (busy) {
        if (action == "lose" && sku.empty()) {
            pendingLose = true;
        } else if (done) {
            done(false);
        }
        return;
    }
    if (id.empty()) id = Platform::Uuid::NewV4();
    if (action == "start") {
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
                    if (auto self = weak.lock(); self && self->IsAlive()) self->Send(action, sku, moves, done, id);
                });
            });
}

void AccountClient::UseBooster(const std::string& sku, Done done) {
    if (!HasProfile() || busy) {
        if (done) done(false);
        return;
    }
    if (profile->inventory && profile->inventory->Count(sku) > 0) {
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
