// The connection to the player's account on the game's web server. One persistent client per
// process runs at most one request at a time; while signed in, the server owns level, diamonds,
// lives and reward counters, and every profile it reports replaces the local values wholesale.
// Signing in keeps a snapshot of the guest's values, and signing out (or a token the server no
// longer accepts, or a token gone from the device) writes it back. The wire and the token are
// Account/AccountTransport's, the profile and the guest snapshot Account/ProfileSync's; this class
// holds the account operations, their order and the retry of an unanswered action.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Data/Account/AccountTransport.h"
#include "Data/Account/ProfileSync.h"
#include "Data/AccountRecords.h"
#include "Data/AccountState.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class Engine;
}

namespace Match3::Data {

class AccountClient : public Platform::Component {
public:
    using Done = std::function<void(bool ok)>;
    using MessageDone = std::function<void(bool ok, const std::string& message)>;
    using ReplyDone = std::function<void(bool ok, const std::optional<AccountReply>& reply)>;

    static constexpr const char* ObjectName = "Mendrel Account Connection";
    static constexpr const char* ApiPath = AccountTransport::ApiPath;
    static constexpr double TimeoutSeconds = AccountTransport::TimeoutSeconds;
    static constexpr std::size_t MaxReplyBytes = AccountTransport::MaxReplyBytes;

    static constexpr const char* TokenKey = AccountTransport::TokenKey;  // credential store
    static constexpr const char* ProfileKey = ProfileSync::ProfileKey;
    static constexpr const char* GuestKey = ProfileSync::GuestKey;
    // The address of the server that issued the stored token; it is sent to no other.
    static constexpr const char* ServerKey = AccountTransport::ServerKey;

    static constexpr const char* Connecting = "Sunucuya baglaniliyor...";
    static constexpr const char* Synced = "Kayit sunucuyla esitlendi.";
    static constexpr const char* NoConnection = "Baglanti kurulamadi. Ayni islemi yeniden deneyebilirsin.";
    static constexpr const char* Loaded = "Hesap yuklendi.";
    static constexpr const char* StartOffline = "Hesap sunucusuna baglanilamadi. Kaydin silinmedi.";
    static constexpr const char* SessionEnded = "Oturumun sona erdi. Yeniden giris yap.";

    // Creates the persistent client object unless one exists; run once from a start-up hook.
    static void Boot(Platform::Engine& engine);
    static std::shared_ptr<AccountClient> Current();
    // A client exists and holds a profile.
    static bool LoggedIn();
    // A client exists and a request is running.
    static bool Busy();

    // The API entry with the route appended percent-encoded ("auth/login" -> "auth%2Flogin").
    static std::string Url(const std::string& route) { return AccountTransport::Url(route); }

    const std::optional<AccountProfile>& Profile() const { return profiles.Profile(); }
    const std::string& Status() const { return status; }
    bool IsBusy() const { return busy; }
    // An action whose reply was lost waits to be sent again with its id (the server may have applied it).
    bool HasUnanswered() const { return unanswered.has_value(); }
    bool HasProfile() const { return profiles.Profile().has_value(); }

    void Authenticate(const std::string& name, const std::string& password, bool registerAccount, MessageDone done);
    void RefreshProfile(Done done = {});
    void Community(ReplyDone done);
    void Clan(const std::string& action, const std::string& name, int clan, int step, MessageDone done);
    void Logout();
    // A refusal (HTTP 4xx) reaches `done` as false; a transport failure goes to the connection dialog,
    // whose retry sends the same action with the same `id`. An empty id makes a new one. Until it is
    // answered, the unanswered action goes out again, with its id, before any other request (its
    // completion then no longer runs: the screen that asked for it has been left).
    void Action(const std::string& action, const std::string& sku, Done done = {}, std::string id = {});
    // "win" with the attempt's move list; retried like any action.
    void Win(const std::string& moves, Done done = {}, std::string id = {});
    // The attempt the last successful "start" opened (the server's seed and level).
    const std::optional<IAccountSession::OpenAttempt>& Attempt() const { return attempt; }
    bool AttemptPending() const { return attemptPending; }
    // Consumes an owned booster, or buys one and then consumes it.
    void UseBooster(const std::string& sku, Done done);

    // Adopts the server's state: ledger, level, reward counters and the cached profile.
    void Apply(const AccountProfile& server) { profiles.Apply(server); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Unanswered {
        std::string action;
        std::string sku;
        std::string id;
        std::optional<std::string> moves;  // a win's move list
    };
    using Outcome = std::function<void(bool ok, const std::optional<AccountReply>& reply)>;

    // The one path to the server: `body` empty means GET.
    void Request(const std::string& route, std::optional<std::string> body, bool applyProfile, Outcome done);
    void Finish(const AccountTransport::Outcome& outcome, bool applyProfile, const Outcome& done);
    // Ends the session on this device; `notice` (posted for the home screen) tells the player why
    // when they did not ask for it.
    void SignOutLocally(const std::string& notice = {});
    void SendPendingLose();
    void Send(const std::string& action, const std::string& sku, const std::optional<std::string>& moves, Done done,
              std::string id);
    // Sends the unanswered action again; `then` runs once it is answered (not when it is lost again).
    void Resend(std::function<void()> then);
    // Follows the attempt a "start" opens, and forgets it once it is settled.
    void NoteAttempt(const std::string& action, bool ok, const std::optional<AccountReply>& reply);

    AccountTransport transport;
    ProfileSync profiles;
    std::string status;
    bool busy = false;
    // A "lose" that arrived while another request ran; sent once that one has ended.
    bool pendingLose = false;
    std::optional<IAccountSession::OpenAttempt> attempt;
    // From sending "start" until its answer (or the loss of the connection) arrives.
    bool attemptPending = false;
    std::optional<Unanswered> unanswered;
    std::shared_ptr<IAccountSession> session;
};

}  // namespace Match3::Data
