// Admin page requests: cookies, form tokens, sign-in with throttling, and one handler per form.
#include "Admin/AdminRoutes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>

#include "Accounts/AdminSessions.h"
#include "Accounts/Tokens.h"
#include "Admin/AccountDetails.h"
#include "Admin/AdminPages.h"
#include "Admin/AdminTexts.h"
#include "Admin/Html.h"
#include "Game/AdminOperations.h"
#include "Release/ReleaseStore.h"
#include "Texts.h"

namespace Match3::Server {

namespace {

using Form = std::map<std::string, std::string>;
using AdminPages::Notice;

// This name is also the beginning of the next cookie's name, so CookieValue has to check the
// character after the name as well.
constexpr const char* SessionCookie = "mendrel_admin";
// Carries the sign-in form's token before there is a session (the form repeats it in a field).
constexpr const char* SignInCookie = "mendrel_admin_form";
// The browser drops the cookie after an hour. A form left open longer no longer has a matching
// cookie, and Login answers it with a new form.
constexpr std::int64_t SignInFormSeconds = 3600;

// Goes through each Cookie header and splits it at semicolons; the first pair with the name wins.
// A missing cookie and an empty one both give an empty text, so callers treat them alike.
std::string CookieValue(const Request& req, const std::string& name) {
    const std::size_t count = req.get_header_value_count("Cookie");
    for (std::size_t i = 0; i < count; ++i) {
        const std::string header = req.get_header_value("Cookie", i);
        std::size_t start = 0;
        while (start < header.size()) {
            std::size_t end = header.find(';', start);
            if (end == std::string::npos) end = header.size();
            std::string pair = header.substr(start, end - start);
            // Browsers write a space after each semicolon: in "a=1; mendrel_admin=x" the second
            // piece starts with one, which would spoil the comparison below.
            const auto first = pair.find_first_not_of(' ');
            pair = first == std::string::npos ? "" : pair.substr(first);
            // The character behind the name must be an equals sign. Looking for mendrel_admin, the
            // pair "mendrel_admin_form=x" has an underscore at index 13 and is passed over.
            if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 && pair[name.size()] == '=')
                return pair.substr(name.size() + 1);
            start = end + 1;
        }
    }
    return "";
}

// A maxAge of 0 makes the browser delete the cookie, which works only with the same name and path
// it was set with. The value is written without encoding, so it must not contain a semicolon.
void SetCookie(Response& res, const std::string& name, const std::string& value, std::int64_t maxAge) {
    res.set_header("Set-Cookie", name + "=" + value + "; Path=" + AdminPages::Base + "; Max-Age=" +
                                     std::to_string(maxAge) + "; Secure; HttpOnly; SameSite=Strict");
}

// Pages go out through here to get the same headers: no-store keeps account data and form tokens
// out of caches, and the policy blocks scripts and outside content, allows inline styles and lets
// forms post only to this origin.
void SendPage(Response& res, int status, const std::string& html) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'; "
                   "base-uri 'none'");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(html, "text/html; charset=utf-8");
}

// Status 303 makes the browser fetch the target with GET, so reloading the page after a form does
// not send the form a second time.
void Redirect(Response& res, const std::string& location) {
    res.status = 303;
    res.set_header("Cache-Control", "no-store");
    res.set_header("Location", location);
}

// For account 7 and the word role the result is the base path followed by "?account=7&done=role";
// Index turns the word into its notice. With neither part there is no question mark. The word is
// not encoded, so pass only fixed ones.
std::string DashboardUrl(std::optional<std::int64_t> accountId, const std::string& done) {
    std::string url = AdminPages::Base;
    std::string query;
    if (accountId) query += "account=" + std::to_string(*accountId);
    if (!done.empty()) query += (query.empty() ? "" : "&") + std::string("done=") + done;
    return query.empty() ? url : url + "?" + query;
}

// Reads a whole number with optional spaces around it: " +50 " gives 50 and "-50" gives -50, while
// an empty text or "12a" gives nothing.
std::optional<std::int64_t> ParseInt(const std::string& text) {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    // from_chars accepts a minus but no plus, so a plus is cut off here.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // 18 characters cannot overflow, since the 64-bit limit has 19 digits. Longer text is refused
    // even if leading zeros make its value small.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use and reports success for "12a";
    // comparing the end catches the rest.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// A live admin session with the admin's name, for the page's header.
struct SignedIn {
    AdminSession session;
    std::string username;
};

// Account names are letters and digits only; other text can name none.
bool CouldBeName(const std::string& text) {
    // The parameter is an unsigned char because isalnum is undefined for the negative values a
    // plain char can have.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Valid UTF-8 without a NUL, which one database would take as the text's end.
bool PlainText(const std::string& text) { return Html::ValidUtf8(text) && text.find('\0') == std::string::npos; }

// A missing field and an empty one look the same to the handlers.
std::string Field(const Form& form, const std::string& name) {
    const auto found = form.find(name);
    return found == form.end() ? "" : found->second;
}

// Index and Login do their own checks; the other handlers run inside Guarded, which has already
// checked the session and the token and passes on its connection. They should use that one and not
// acquire a second. One object serves all routes and keeps nothing of a request.
class AdminHandlers {
public:
    explicit AdminHandlers(ServerContext& context) : _context(context) {}

    // An account parameter that is not a number is dropped and the plain dashboard is shown; a
    // number that names no account gives 404 and replaces any done notice.
    void Index(const Request& req, Response& res) {
        auto db = _context.database().Acquire();
        const auto session = CurrentSession(*db, req);
        if (!session) return SendSignIn(res, 200, {}, "");
        std::optional<std::int64_t> accountId;
        if (req.has_param("account")) accountId = ParseInt(req.get_param_value("account"));
        // Only these words become a notice; any other value of done is ignored, so the address
        // does not supply the text shown.
        static const std::map<std::string, const char*> done = {{"diamonds", AdminTexts::DiamondsDone},
                                                                {"role", AdminTexts::RoleDone},
                                                                {"revoke", AdminTexts::RevokeDone},
                                                                {"release", AdminTexts::ReleaseDone}};
        auto view = Dashboard(*db, *session, accountId);
        if (const auto found = done.find(req.get_param_value("done")); found != done.end()) view.notice = {found->second};
        if (accountId && !view.account) {
            view.notice = {AdminTexts::NotFound, true};
            return SendPage(res, 404, AdminPages::Render(view));
        }
        SendPage(res, 200, AdminPages::Render(view));
    }

    // The checks run in a fixed order: form token, text, throttle, password, role. Each refusal
    // sends the sign-in form again with a new token, and a session is opened only after the last
    // check.
    void Login(const Request& req, Response& res) {
        const Form form = Html::ParseForm(req.body);
        const std::string username = Field(form, "username");
        const std::string password = Field(form, "password");
        // There is no session yet, so the cookie's value is wrapped in a temporary one with
        // account 0, just for the comparison.
        if (!AdminSessions::CsrfMatches(AdminSession{0, CookieValue(req, SignInCookie)}, Field(form, "csrf")))
            return SendSignIn(res, 403, {AdminTexts::FormRefused, true}, "");
        if (!PlainText(username) || !PlainText(password)) return SendSignIn(res, 400, {AdminTexts::BadText, true}, "");
        // A name longer than 40 bytes is not written back into the form.
        const std::string shownName = username.size() <= 40 ? username : "";
        const std::int64_t now = _context.Now();
        const std::string nameKey = AccountRepository::NameKey(username);
        const std::string address = _context.ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"));
        std::optional<AccountRepository::Credentials> credentials;
        SignInAttempt attempt;
        {
            auto db = _context.database().Acquire();
            // From here the attempt counts as a failure. Each later way out has to leave it so,
            // take it back with Withdraw, or clear it with Succeeded.
            attempt = LoginThrottle::BeginSignIn(*db, _context.config().limits, SignInDoor::AdminPage, nameKey, address, now);
            if (attempt.wait > 0) {
                res.set_header("Retry-After", std::to_string(attempt.wait));
                return SendSignIn(res, 429, {Texts::TooManyAttempts, true}, shownName);
            }
            credentials = AccountRepository::FindCredentials(*db, username);
        }
        // No database connection is held while the hash runs.
        auto& hasher = _context.hasher();
        // An unknown name goes through the hasher too and gets the same answer as a wrong
        // password, so the page does not tell which names exist.
        const auto verdict = credentials ? hasher.Verify(credentials->passwordHash, password) : hasher.VerifyNobody(password);
        auto db = _context.database().Acquire();
        // The password was not judged, so the attempt is taken back; otherwise a busy server would
        // use up the person's tries.
        if (verdict == PasswordHasher::Verdict::Busy) {
            LoginThrottle::Withdraw(*db, attempt);
            res.set_header("Retry-After", "1");
            return SendSignIn(res, 503, {Texts::ServerBusy, true}, shownName);
        }
        // The failure counted earlier stays. The lines below read credentials without a check,
        // which relies on VerifyNobody not reporting a match.
        if (verdict == PasswordHasher::Verdict::Mismatch) return SendSignIn(res, 401, {Texts::BadCredentials, true}, shownName);
        // No account is passed, so the limit on successful sign-ins per account is not applied
        // here and there is no wait to read from the result.
        LoginThrottle::Succeeded(*db, _context.config().limits, attempt, SignInDoor::AdminPage, nameKey, address,
                                 std::nullopt, now);
        // The role is looked at only after the password matched, so trying a name does not show
        // whether it belongs to an admin.
        const auto account = AccountRepository::Load(*db, credentials->id);
        if (!account || account->role != "admin") return SendSignIn(res, 403, {AdminTexts::NotAdmin, true}, shownName);

        // The session and its audit row are stored together. The cookie is set after the commit,
        // so the browser does not get one for a session that failed to be stored.
        Transaction transaction(*db);
        const auto opened = AdminSessions::Open(*db, account->id, now);
        db->Execute("INSERT INTO audit (at, actor_id, account_id, what, detail) VALUES ($1, $2, $2, 'admin-sign-in', '')",
                    {now, account->id});
        transaction.Commit();
        SetCookie(res, SessionCookie, opened.cookie, AdminSessions::LifetimeSeconds);
        // The sign-in form's token is spent.
        SetCookie(res, SignInCookie, "", 0);
        Redirect(res, AdminPages::Base);
    }

    // A POST of a signed-in admin: refused without a live session or with a wrong form token.
    using Action = std::function<void(DbConnection&, const SignedIn&, const Form&, Response&)>;
    // The session comes first because the form token is compared with the one it holds. The action
    // runs only after every check has passed, on the same connection, and must write the response
    // itself.
    void Guarded(const Request& req, Response& res, const Action& action) {
        auto db = _context.database().Acquire();
        const auto session = CurrentSession(*db, req);
        if (!session) return SendSignIn(res, 401, {AdminTexts::SessionEnded, true}, "");
        const Form form = Html::ParseForm(req.body);
        if (!AdminSessions::CsrfMatches(session->session, Field(form, "csrf")))
            return SendPage(res, 403, AdminPages::Message({AdminTexts::FormRefused, true}));
        // Field names are checked as well as values, so an action can store or show a field
        // without testing its encoding again.
        for (const auto& [name, value] : form) {
            if (!PlainText(name) || !PlainText(value))
                return SendPage(res, 400, AdminPages::Message({AdminTexts::BadText, true}));
        }
        action(*db, *session, form, res);
    }

    // Needs the request for the raw cookie value, which names the session to close. Clearing only
    // the browser's cookie would leave the session open in the database.
    void Logout(DbConnection& db, const SignedIn&, const Request& req, Response& res) {
        AdminSessions::Close(db, CookieValue(req, SessionCookie));
        SetCookie(res, SessionCookie, "", 0);
        Redirect(res, AdminPages::Base);
    }

    void Find(DbConnection& db, const SignedIn& session, const Form& form, Response& res) {
        std::string query = Field(form, "q");
        const auto first = query.find_first_not_of(' ');
        // Cuts spaces at both ends: for " ali " the first letter is at 1 and the last at 3, so
        // three characters are taken.
        query = first == std::string::npos ? "" : query.substr(first, query.find_last_not_of(' ') - first + 1);
        std::vector<Account> matches;
        // Text that cannot be a name skips the search and ends as an empty result with status 404.
        if (CouldBeName(query)) matches = AdminOperations::Find(db, query, 20);
        for (const auto& account : matches) {
            // Comparing the keys finds the exact name even when longer names starting with it were
            // found too, and leads straight to that account.
            if (AccountRepository::NameKey(account.username) == AccountRepository::NameKey(query))
                return Redirect(res, DashboardUrl(account.id, ""));
        }
        auto view = Dashboard(db, session, std::nullopt);
        view.query = query;
        view.searched = true;
        view.matches = std::move(matches);
        SendPage(res, view.matches.empty() ? 404 : 200, AdminPages::Render(view));
    }

    // Without a readable or existing account there is no account view to return to, so those cases
    // get a message page. Other refusals come back on the account's dashboard: 422 for a bad
    // amount, 409 when the balance would go below zero.
    void Diamonds(DbConnection& db, const SignedIn& session, const Form& form, Response& res) {
        const auto accountId = ParseInt(Field(form, "account"));
        if (!accountId) return SendPage(res, 404, AdminPages::Message({AdminTexts::NotFound, true}));
        const auto amount = ParseInt(Field(form, "amount"));
        if (!amount) return Refuse(db, session, *accountId, 422, AdminTexts::BadAmount, res);
        switch (AdminOperations::GrantDiamonds(db, session.session.accountId, *accountId, *amount, Field(form, "note"),
                                               _context.Now())) {
            case AdminOperations::Outcome::NoAccount:
                return SendPage(res, 404, AdminPages::Message({AdminTexts::NotFound, true}));
            case AdminOperations::Outcome::BadValue:
                return Refuse(db, session, *accountId, 422, AdminTexts::BadAmount, res);
            case AdminOperations::Outcome::WouldGoNegative:
                return Refuse(db, session, *accountId, 409, AdminTexts::Negative, res);
            case AdminOperations::Outcome::Done: return Redirect(res, DashboardUrl(accountId, "diamonds"));
        }
    }

    void Role(DbConnection& db, const SignedIn& session, const Form& form, Response& res) {
        const auto accountId = ParseInt(Field(form, "account"));
        if (!accountId) return SendPage(res, 404, AdminPages::Message({AdminTexts::NotFound, true}));
        // The role's text is judged by SetRole, not here; a value it rejects comes back as
        // BadValue and gives 422.
        switch (AdminOperations::SetRole(db, session.session.accountId, *accountId, Field(form, "role"), _context.Now())) {
            case AdminOperations::Outcome::NoAccount:
                return SendPage(res, 404, AdminPages::Message({AdminTexts::NotFound, true}));
            case AdminOperations::Outcome::BadValue:
            case AdminOperations::Outcome::WouldGoNegative:
                return Refuse(db, session, *accountId, 422, AdminTexts::BadRole, res);
            case AdminOperations::Outcome::Done: return Redirect(res, DashboardUrl(accountId, "role"));
        }
    }

    void Revoke(DbConnection& db, const SignedIn& session, const Form& form, Response& res) {
        const auto accountId = ParseInt(Field(form, "account"));
        // The missing number is tested first, so accountId is not read when it is empty.
        if (!accountId || AdminOperations::RevokeTokens(db, session.session.accountId, *accountId, _context.Now()) !=
                              AdminOperations::Outcome::Done)
            return SendPage(res, 404, AdminPages::Message({AdminTexts::NotFound, true}));
        Redirect(res, DashboardUrl(accountId, "revoke"));
    }

    void Release(DbConnection& db, const SignedIn& session, const Form& form, Response& res) {
        ReleaseInfo release{Field(form, "version"), Field(form, "apkUrl"), Field(form, "notes"), 0};
        const std::string codeText = Field(form, "versionCode");
        // An empty field means code 0; text that is not a number leaves this empty and is refused
        // below.
        const auto code = codeText.empty() ? std::optional<std::int64_t>(0) : ParseInt(codeText);
        // Captures release by reference, so the form shows its values as they stand when this is
        // called.
        auto refuse = [&](const std::string& text) {
            auto view = Dashboard(db, session, std::nullopt);
            view.notice = {text, true};
            view.releaseForm = release;
            SendPage(res, 422, AdminPages::Render(view));
        };
        // Both ends are allowed: 0 and 2,100,000,000 pass, -1 and 2,100,000,001 do not. The
        // emptiness test has to come first.
        if (!code || *code < 0 || *code > 2'100'000'000) return refuse(AdminTexts::BadVersionCode);
        release.versionCode = *code;
        // A release that Publish turns down arrives as invalid_argument, and its message is added
        // to the notice. Other exceptions are not caught here.
        try {
            ReleaseStore::Publish(db, release, _context.config().PublicHost(), session.session.accountId, _context.Now());
        } catch (const std::invalid_argument& e) {
            return refuse(std::string(AdminTexts::ReleaseRefused) + e.what());
        }
        Redirect(res, DashboardUrl(std::nullopt, "release"));
    }

private:
    std::optional<SignedIn> CurrentSession(DbConnection& db, const Request& req) {
        const std::string cookie = CookieValue(req, SessionCookie);
        // An empty value or one over 128 bytes is turned away without a database read.
        if (cookie.empty() || cookie.size() > 128) return std::nullopt;
        auto session = AdminSessions::Resolve(db, cookie, _context.Now());
        if (!session) return std::nullopt;
        const auto account = AccountRepository::Load(db, session->accountId);
        // A session whose account does not load counts as no session.
        if (!account) return std::nullopt;
        return SignedIn{*session, account->username};
    }

    // Draws a new token each time and sends it twice, in the cookie and in the form, for Login to
    // compare. Opening the form in a second tab replaces the cookie, so the first tab's form no
    // longer matches.
    void SendSignIn(Response& res, int status, const Notice& notice, const std::string& username) {
        const std::string csrf = Tokens::RandomHex(32);
        SetCookie(res, SignInCookie, csrf, SignInFormSeconds);
        SendPage(res, status, AdminPages::SignIn(csrf, notice, username));
    }

    // Gathers what the page shows for this session; callers then set the notice, the search fields
    // or the release form before rendering.
    AdminPages::Dashboard Dashboard(DbConnection& db, const SignedIn& session, std::optional<std::int64_t> accountId) {
        AdminPages::Dashboard view;
        view.adminName = session.username;
        view.csrf = session.session.csrf;
        if (accountId) view.account = AccountDetails::Load(db, *accountId, _context.Now());
        view.release = ReleaseStore::Latest(db);
        if (view.release) view.releaseForm = *view.release;
        // Goes by the account that was loaded, not by the id asked for, so an unknown id shows the
        // whole trail.
        view.audit = AuditLine::Recent(db, view.account ? std::optional(view.account->account.id) : std::nullopt, 20);
        return view;
    }

    // Loads the dashboard after the refused change, so the page shows the stored values. If the
    // account is not found, 404 replaces the given status.
    void Refuse(DbConnection& db, const SignedIn& session, std::int64_t accountId, int status, const char* text,
                Response& res) {
        auto view = Dashboard(db, session, accountId);
        view.notice = {text, true};
        SendPage(res, view.account ? status : 404, AdminPages::Render(view));
    }

    // Held by reference, so the context has to outlive the routes.
    ServerContext& _context;
};

}  // namespace

void InstallAdminRoutes(Router& http, ServerContext& context) {
    // Each route below that uses the handlers copies this pointer, which keeps them alive after
    // this function returns.
    auto handlers = std::make_shared<AdminHandlers>(context);
    const std::string base = AdminPages::Base;
    // Base ends in a slash and so does the cookies' path; the address without the slash is sent on
    // to it permanently.
    http.Get("/mendrel-match/admin", [](const Request&, Response& res) {
        res.status = 308;
        res.set_header("Location", AdminPages::Base);
    });
    http.Get(base, [handlers](const Request& req, Response& res) { handlers->Index(req, res); });
    http.Post(base + "login", [handlers](const Request& req, Response& res) { handlers->Login(req, res); });
    // Registered apart from the table below because Logout takes the request, which the shared
    // signature of the other handlers does not have.
    http.Post(base + "logout", [handlers](const Request& req, Response& res) {
        handlers->Guarded(req, res, [&](DbConnection& db, const SignedIn& s, const Form&, Response& out) {
            handlers->Logout(db, s, req, out);
        });
    });
    using Member = void (AdminHandlers::*)(DbConnection&, const SignedIn&, const Form&, Response&);
    const std::pair<const char*, Member> forms[] = {{"find", &AdminHandlers::Find},
                                                    {"diamonds", &AdminHandlers::Diamonds},
                                                    {"role", &AdminHandlers::Role},
                                                    {"revoke", &AdminHandlers::Revoke},
                                                    {"release", &AdminHandlers::Release}};
    for (const auto& [name, member] : forms) {
        // The outer lambda outlives the loop and so copies the member pointer. The inner one may
        // capture by reference because Guarded calls it before returning.
        http.Post(base + name, [handlers, member](const Request& req, Response& res) {
            handlers->Guarded(req, res, [&](DbConnection& db, const SignedIn& s, const Form& f, Response& out) {
                ((*handlers).*member)(db, s, f, out);
            });
        });
    }
    // Anything else under the admin path is a plain 404 page, never the API's JSON.
    http.Get(base + ".+", [](const Request&, Response& res) {
        // The pattern needs at least one character after the base path, so the dashboard's own
        // address does not end up here.
        SendPage(res, 404, AdminPages::Message({AdminTexts::PageNotFound, true}));
    });
}

}  // namespace Match3::Server
