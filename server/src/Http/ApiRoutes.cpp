// Route table and handlers of the account API.
#include "Http/ApiRoutes.h"

#include <functional>
#include <map>
#include <regex>

#include "Accounts/Tokens.h"
#include "Economy/Catalogue.h"
#include "Game/Account.h"
#include "Game/ActionRules.h"
#include "Game/ActionService.h"
#include "Game/ClanService.h"
#include "Http/Reply.h"
#include "Release/ReleaseStore.h"
#include "Texts.h"

namespace Match3::Server {

namespace {

using Handler = std::function<void(ServerContext&, const Request&, Response&)>;

// A row of the route table: the one HTTP method a route answers and the function that serves it.
// Dispatch compares the method before calling the handler, so handlers do not check it themselves.
struct Route {
    const char* method;
    Handler handler;
};

// The signed-in account behind the request's bearer token.
struct Caller {
    std::int64_t accountId = 0;
    std::string token;
};

// Turns the Authorization header into a Caller, or throws a Refusal that Dispatch sends as the
// reply. The lease ends with this function, so a handler acquires its own connection afterwards
// and a request holds one at a time.
Caller Authenticate(ServerContext& context, const Request& req) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // The match is exact, case included: "bearer abc" gets the same 401 as an unknown token.
    if (!header.starts_with(prefix)) throw Refusal{401, Texts::SessionInvalid, std::nullopt};
    Caller caller;
    caller.token = header.substr(prefix.size());
    if (caller.token.empty() || caller.token.size() > 256) throw Refusal{401, Texts::SessionInvalid, std::nullopt};
    const std::int64_t now = context.Now();
    auto lease = context.database().Acquire();
    const auto account = Tokens::Resolve(*lease, caller.token, now);
    if (!account) throw Refusal{401, Texts::SessionInvalid, std::nullopt};
    // Counted per account, so rotating tokens buys no extra requests.
    if (!context.limiter().Allow(*account, now)) throw Refusal{429, Texts::TooManyAttempts, 1};
    caller.accountId = *account;
    return caller;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "é" is
// stored as C3 A9: C3 counts, A9 masked with C0 gives 80 and does not, so the result is 1. The
// bytes are not checked for being valid UTF-8.
std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool ValidUsername(const std::string& name) {
    using Economy::Catalogue;
    static const std::regex pattern("^[A-Za-z0-9]{" + std::to_string(Catalogue::NameMin) + "," +
                                    std::to_string(Catalogue::NameMax) + "}$");
    return std::regex_match(name, pattern);
}

// Last step of both Register and Login: issues a new token, then replies with it and the profile.
// The account must exist, which holds because Register has just created it and Login has just
// verified its password.
void SendSignedIn(ServerContext& context, DbConnection& db, Response& res, std::int64_t accountId) {
    const std::int64_t now = context.Now();
    const std::string token = Tokens::Issue(db, accountId, now);
    const auto account = AccountRepository::Fresh(db, accountId, now);
    SendOk(res, {{"token", token}, {"profile", ProfileJson(*account)}});
}

// Registration and sign-in give their database connection back while Argon2id runs, so a burst of
// sign-ins waiting for a hashing slot never holds the connections other requests need.
void Register(ServerContext& context, const Request& req, Response& res) {
    const auto body = ParseBody(req.body);
    const std::string username = TextMember(body, "username");
    const std::string password = TextMember(body, "password");
    const std::int64_t now = context.Now();
    const std::string address = context.ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"));
    const std::size_t length = CodePoints(password);
    if (!ValidUsername(username) || length < static_cast<std::size_t>(Economy::Catalogue::PasswordMin) ||
        length > static_cast<std::size_t>(Economy::Catalogue::PasswordMax)) {
        throw Refusal{422, Texts::RegisterRules, std::nullopt};
    }
    {
        // The inner block ends this lease before hashing starts. The throttle runs before the name
        // lookup, so a throttled address gets 429 without learning whether the name is taken.
        auto db = context.database().Acquire();
        if (const auto wait = LoginThrottle::CountRegistration(*db, context.config().limits, address, now))
            throw Refusal{429, Texts::TooManyAttempts, wait};
        if (AccountRepository::FindCredentials(*db, username)) throw Refusal{409, Texts::NameTaken, std::nullopt};
    }
    const auto hash = context.hasher().Hash(password);
    if (!hash) throw Refusal{503, Texts::ServerBusy, 1};
    auto db = context.database().Acquire();
    const auto id = AccountRepository::Create(*db, username, *hash, now);
    // The name was free before hashing, but another registration may have taken it while no
    // connection was held, so the outcome of Create decides.
    if (!id) throw Refusal{409, Texts::NameTaken, std::nullopt};
    SendSignedIn(context, *db, res, *id);
}

// Works in three stages: count the attempt and load the credentials, verify the password without a
// connection, then settle the attempt and issue a token. The attempt from BeginSignIn must reach
// Withdraw or Succeeded unless the password was wrong.
void Login(ServerContext& context, const Request& req, Response& res) {
    const auto body = ParseBody(req.body);
    const std::string username = TextMember(body, "username");
    const std::string password = TextMember(body, "password");
    const std::string nameKey = AccountRepository::NameKey(username);
    const std::int64_t now = context.Now();
    const std::string address = context.ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"));
    std::optional<AccountRepository::Credentials> credentials;
    SignInAttempt attempt;
    {
        auto db = context.database().Acquire();
        attempt = LoginThrottle::BeginSignIn(*db, context.config().limits, SignInDoor::Api, nameKey, address, now);
        if (attempt.wait > 0) throw Refusal{429, Texts::TooManyAttempts, attempt.wait};
        credentials = AccountRepository::FindCredentials(*db, username);
    }
    auto& hasher = context.hasher();
    // An unknown name still goes through the hasher and ends in the same 401 as a wrong password,
    // so the reply does not tell them apart. VerifyNobody must not report Match, since the code
    // below reads the credentials after that verdict.
    const auto verdict = credentials ? hasher.Verify(credentials->passwordHash, password) : hasher.VerifyNobody(password);
    if (verdict == PasswordHasher::Verdict::Busy) {
        auto db = context.database().Acquire();
        // The password was not checked, so the attempt is taken back instead of standing as a
        // failure.
        LoginThrottle::Withdraw(*db, attempt);
        throw Refusal{503, Texts::ServerBusy, 1};
    }
    std::optional<std::string> rehashed;
    // Done while the plain password is at hand and before a connection is taken. If Hash returns
    // nothing, the old hash stays and the sign-in still goes on.
    if (verdict == PasswordHasher::Verdict::Match && PasswordHasher::NeedsRehash(credentials->passwordHash))
        rehashed = hasher.Hash(password);
    auto db = context.database().Acquire();
    // A mismatch stays counted as the failure it was counted as.
    if (verdict == PasswordHasher::Verdict::Mismatch) throw Refusal{401, Texts::BadCredentials, std::nullopt};
    // A correct password can still be refused here; the token is issued only when this step
    // reports no wait.
    if (const auto wait = LoginThrottle::Succeeded(*db, context.config().limits, attempt, SignInDoor::Api, nameKey,
                                                   address, credentials->id, now))
        throw Refusal{429, Texts::TooManyAttempts, wait};
    if (rehashed) AccountRepository::SetPasswordHash(*db, credentials->id, *rehashed);
    SendSignedIn(context, *db, res, credentials->id);
}

void Me(ServerContext& context, const Request& req, Response& res) {
    const Caller caller = Authenticate(context, req);
    auto db = context.database().Acquire();
    const auto account = AccountRepository::Fresh(*db, caller.accountId, context.Now());
    if (!account) throw Refusal{401, Texts::SessionInvalid, std::nullopt};
    SendOk(res, {{"profile", ProfileJson(*account)}});
}

void Community(ServerContext& context, const Request& req, Response& res) {
    const Caller caller = Authenticate(context, req);
    auto db = context.database().Acquire();
    SendOk(res, ClanService::Community(*db, caller.accountId));
}

// Sends a service's outcome, taking the error text from "error" with a general text as fallback.
// For a status of 400 or more the body must be a JSON object, because value() throws on other JSON
// types.
void SendService(Response& res, const ServiceReply& reply) {
    if (reply.status >= 400) {
        SendError(res, reply.status, reply.body.value("error", std::string(Texts::ServerError)));
        return;
    }
    SendOk(res, reply.body);
}

// The members are read up front whatever the action is. Create uses the name, join the clan, claim
// the step, and leave none of them.
void Clan(ServerContext& context, const Request& req, Response& res) {
    const Caller caller = Authenticate(context, req);
    const auto body = ParseBody(req.body);
    const std::string action = TextMember(body, "action");
    const std::string name = TextMember(body, "name");
    const std::int64_t clan = IntMember(body, "clan");
    const std::int64_t step = IntMember(body, "step");
    const std::int64_t now = context.Now();
    auto db = context.database().Acquire();
    if (action == "create") return SendService(res, ClanService::Create(*db, caller.accountId, name, now));
    if (action == "join") return SendService(res, ClanService::Join(*db, caller.accountId, clan, now));
    if (action == "leave") return SendService(res, ClanService::Leave(*db, caller.accountId, now));
    if (action == "claim") return SendService(res, ClanService::Claim(*db, caller.accountId, step, now));
    throw Refusal{400, Texts::UnknownAction, std::nullopt};
}

void Action(ServerContext& context, const Request& req, Response& res) {
    const Caller caller = Authenticate(context, req);
    const auto body = ParseBody(req.body);
    const std::string action = TextMember(body, "action");
    const std::string sku = TextMember(body, "sku");
    const std::string id = TextMember(body, "id");
    // A win's move list; the other actions take none.
    const std::string moves = action == "win" ? TextMember(body, "moves") : std::string();
    if (!ActionService::ValidId(id)) throw Refusal{400, Texts::BadActionId, std::nullopt};
    if (!ActionRules::Known(action, sku)) throw Refusal{400, Texts::UnknownAction, std::nullopt};
    auto db = context.database().Acquire();
    SendService(res, ActionService::Run(*db, caller.accountId, action, sku, id, context.Now(), moves));
}

void Logout(ServerContext& context, const Request& req, Response& res) {
    const Caller caller = Authenticate(context, req);
    ParseBody(req.body);
    auto db = context.database().Acquire();
    Tokens::Revoke(*db, caller.token);
    SendOk(res);
}

// Built on the first call and only read afterwards, so requests on several threads can share it.
// The keys are whole `route` values, slash included; a new endpoint needs a row here.
const std::map<std::string, Route, std::less<>>& Routes() {
    static const std::map<std::string, Route, std::less<>> routes = {
        {"auth/register", {"POST", Register}},
        {"auth/login", {"POST", Login}},
        {"me", {"GET", Me}},
        {"community", {"GET", Community}},
        {"clan", {"POST", Clan}},
        {"action", {"POST", Action}},
        {"logout", {"POST", Logout}},
    };
    return routes;
}

// Finds the route, checks its method, then runs the handler. A Refusal thrown at any depth below
// becomes an error reply here; other exceptions pass on to the caller.
void Dispatch(ServerContext& context, const Request& req, Response& res) {
    const auto found = Routes().find(req.get_param_value("route"));
    if (found == Routes().end()) return SendError(res, 404, Texts::UnknownRequest);
    if (req.method != found->second.method) {
        res.set_header("Allow", found->second.method);
        return SendError(res, 405, Texts::UnknownRequest);
    }
    try {
        if (req.body.size() > MaxBodyBytes) throw Refusal{413, Texts::BodyTooLarge, std::nullopt};
        found->second.handler(context, req, res);
    } catch (const Refusal& refusal) {
        SendError(res, refusal.status, refusal.text, refusal.retryAfter);
    }
}

}  // namespace

void InstallApiRoutes(Router& http, ServerContext& context) {
    const std::string path = "/mendrel-match/api/index\\.php";
    // Holds the context by reference, so the context must outlive the router.
    auto handler = [&context](const Request& req, Response& res) { Dispatch(context, req, res); };
    // The methods below share one handler so that, for example, a PUT on "me" reaches Dispatch and
    // gets its 405 with an Allow header.
    http.Get(path, handler);
    http.Post(path, handler);
    http.Put(path, handler);
    http.Patch(path, handler);
    http.Delete(path, handler);
}

void InstallReleaseRoutes(Router& http, ServerContext& context) {
    // Runs outside Dispatch, where a Refusal would not be caught, so it sends its own error when
    // there is no release. It asks for no token.
    http.Get("/mendrel-match/release\\.json", [&context](const Request&, Response& res) {
        auto db = context.database().Acquire();
        const auto latest = ReleaseStore::Latest(*db);
        if (!latest) return SendError(res, 404, Texts::UnknownRequest);
        SendJson(res, 200, ReleaseJson(*latest));
    });
}

}  // namespace Match3::Server
