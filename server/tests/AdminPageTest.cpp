// The admin page over HTTPS on loopback: its sign-in and session cookie, the form token on every
// POST, diamond grants (audited, never below zero), roles, revoking, publishing, and escaping.
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "Accounts/Tokens.h"
#include "Admin/AdminTexts.h"
#include "ServerFixture.h"
#include "Texts.h"

namespace Match3::Server::Testing {
namespace {

// Sign-ins with this password succeed for accounts made by client->Register, so it has to stay the
// same as the password the fixture registers with.
const char* const Password = "correct horse";
// Ends in a slash because Submit appends the bare action name, so "login" becomes
// /mendrel-match/admin/login. It is also the Path that the session cookie must carry.
const std::string Base = "/mendrel-match/admin/";

// One reply as the tests see it. Status 0 means that no reply came, which no expected HTTP status
// can match.
struct Page {
    int status = 0;
    std::string body;
    httplib::Headers headers;
    // Gives the first value of the header, or an empty string when it is absent, so a missing
    // header fails a comparison instead of crashing the test.
    std::string Header(const char* name) const { return httplib::detail::get_header_value(headers, name, 0, ""); }
};

// A browser in miniature: keeps the cookies the admin page sets and posts its forms.
class AdminBrowser {
public:
    // Certificate verification stays on, against the fixture's own CA file, so each request also
    // proves that the server presents a certificate valid for 127.0.0.1.
    AdminBrowser(int port, const std::string& caFile) : _client("127.0.0.1", port) {
        _client.set_ca_cert_path(caFile.c_str());
        _client.enable_server_certificate_verification(true);
        _client.set_read_timeout(20, 0);
    }

    // Sends the stored cookies and hands the reply to Keep, which may call Get again to follow a
    // redirect.
    Page Get(const std::string& path) { return Keep(_client.Get(path.c_str(), CookieHeader())); }

    // Sends exactly the fields given and adds no form token, which lets a test leave the token out
    // or send a wrong one. Submit is the variant that adds it.
    Page Post(const std::string& path, const std::map<std::string, std::string>& fields) {
        std::string body;
        // Values are percent-encoded but names are not, so field names must be plain. Encoding
        // matters for an amount such as "+250": a bare plus in a form body means a space, so it
        // has to travel as %2B250.
        for (const auto& [name, value] : fields)
            body += (body.empty() ? "" : "&") + name + "=" + httplib::detail::encode_query_param(value);
        return Keep(_client.Post(path.c_str(), CookieHeader(), body, "application/x-www-form-urlencoded"));
    }

    // Posts a form with the form token of the last page shown.
    Page Submit(const std::string& action, std::map<std::string, std::string> fields) {
        // emplace does not replace an existing key, so a "csrf" field passed by the caller wins
        // over the remembered token.
        fields.emplace("csrf", _csrf);
        return Post(Base + action, fields);
    }

    // The form is fetched first because the login post needs both the form cookie and the matching
    // token from that page. On success the returned page is the one behind the redirect, with
    // status 200; a refusal comes back with its own status, such as 401, 403 or 429.
    Page SignIn(const std::string& name, const std::string& password) {
        Get(Base);
        return Submit("login", {{"username", name}, {"password", password}});
    }

    const std::string& csrf() const { return _csrf; }
    // An empty string stands for a cookie that was never set or has been deleted.
    std::string Cookie(const std::string& name) const { return _cookies.count(name) ? _cookies.at(name) : ""; }

private:
    // Joins the cookies as "a=1; b=2". With no cookies stored it returns no header at all instead
    // of an empty Cookie header.
    httplib::Headers CookieHeader() const {
        std::string text;
        for (const auto& [name, value] : _cookies) text += (text.empty() ? "" : "; ") + name + "=" + value;
        if (text.empty()) return {};
        return {{"Cookie", text}};
    }

    // Every reply passes through here, and the order matters: cookies are stored first, then the
    // form token, and only then is a redirect followed, so that the next request already carries a
    // session cookie set by the redirecting reply.
    Page Keep(const httplib::Result& result) {
        Page page;
        // A transport error has no status or body to read. It is recorded as a test failure and an
        // empty page is returned, so the caller can go on without touching the missing response.
        if (!result) {
            ADD_FAILURE() << "no reply: " << httplib::to_string(result.error());
            return page;
        }
        page = {result->status, result->body, result->headers};
        // A reply may carry several Set-Cookie headers, one for each cookie, so the whole range is
        // walked and not just the first entry.
        for (auto [it, end] = result->headers.equal_range("Set-Cookie"); it != end; ++it) {
            // Captures name, value and Max-Age. A cookie without a Max-Age attribute does not
            // match and is ignored.
            static const std::regex cookie(R"(^([^=]+)=([^;]*);.*Max-Age=(\d+))");
            std::smatch match;
            if (!std::regex_search(it->second, match, cookie)) continue;
            // Max-Age=0 is how a server deletes a cookie, so the entry is dropped instead of being
            // stored with its value.
            if (match[3] == "0") _cookies.erase(match[1]);
            else _cookies[match[1]] = match[2];
        }
        // The raw string uses the delimiter "re" because the pattern itself contains a parenthesis
        // followed by a quote, which would end a plain raw string early.
        static const std::regex field(R"re(name="csrf" value="([0-9a-f]+)")re");
        std::smatch match;
        // A page without a form token leaves the previous one in place, so Submit may send a token
        // from an earlier page.
        if (std::regex_search(page.body, match, field)) _csrf = match[1];
        // A 303 asks for a GET of the Location, whatever the first method was. The caller gets the
        // last page of the chain and never sees the headers of the redirect. Location is used as a
        // request path on the same connection.
        if (page.status == 303) return Get(page.Header("Location"));
        return page;
    }

    httplib::SSLClient _client;
    // Maps name to value only. Lifetimes are not tracked, so a cookie is still sent after its
    // Max-Age has run out on the test clock; the expiry test relies on this to make the server
    // decide.
    std::map<std::string, std::string> _cookies;
    // Token from the latest page that had one; empty until such a page has been fetched.
    std::string _csrf;
};

// Starts each test with two accounts: Boss1, an admin, and Deniz42, an ordinary player with a live
// API token. Tests act as Boss1 through the page and check the effect on Deniz42 through the API
// or the database.
class AdminPageTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the client and database are used.
        if (IsSkipped()) return;
        client->Register("Boss1");
        // Accounts start as players, so the role is raised directly in the database before anyone
        // signs in to the page.
        AccountRepository::SetRole(*db, Read(*db, "Boss1").id, "admin");
        playerToken = client->Register("Deniz42");
        playerId = Read(*db, "Deniz42").id;
    }

    // A fresh browser with no cookies and no form token, so several browsers in one test are
    // independent visitors.
    std::unique_ptr<AdminBrowser> Browser() const {
        return std::make_unique<AdminBrowser>(server->port(), server->caFile());
    }
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. If
    // the sign-in fails, the failure is recorded and the caller still gets a usable browser.
    std::unique_ptr<AdminBrowser> SignedIn() const {
        auto browser = Browser();
        EXPECT_EQ(browser->SignIn("Boss1", Password).status, 200);
        return browser;
    }
    // COUNT(*) yields a row even when nothing matches, so the result can be dereferenced without a
    // check.
    std::int64_t AuditRows(const std::string& what) const {
        return db->QueryOne("SELECT COUNT(*) FROM audit WHERE what = $1", {what})->Int(0);
    }

    // API token from registration. Tests use it to see whether the player is still signed in after
    // an admin action.
    std::string playerToken;
    std::int64_t playerId = 0;
};

TEST_P(AdminPageTest, SignInKeepsOnlyAHashOfAnEightHourSession) {
    auto browser = Browser();
    const Page form = browser->Get(Base);
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.body.find("id=\"login-form\""), std::string::npos);
    EXPECT_EQ(form.Header("Cache-Control"), "no-store");
    EXPECT_NE(form.Header("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);

    // This browser only fetches the form to obtain a valid token and is never signed in. The post
    // itself goes through a bare client because Keep would follow the 303 and lose its headers.
    auto login = AdminBrowser(server->port(), server->caFile());
    login.Get(Base);
    // The sign-in reply itself, before its redirect is followed.
    httplib::SSLClient direct("127.0.0.1", server->port());
    direct.set_ca_cert_path(server->caFile().c_str());
    direct.enable_server_certificate_verification(true);
    const std::string token = login.csrf();
    // The token is sent twice, in the form cookie and in the csrf field. The name is in lower case
    // to show that case is ignored, and the plus in the password is the form encoding of a space.
    const auto reply = direct.Post((Base + "login").c_str(), {{"Cookie", "mendrel_admin_form=" + token}},
                                   "csrf=" + token + "&username=boss1&password=correct+horse",
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 303);
    std::string session;
    for (auto [it, end] = reply->headers.equal_range("Set-Cookie"); it != end; ++it) {
        // The whole header has to match, attributes and their order included. Max-Age is 8 * 3600
        // = 28800 seconds.
        const std::regex cookie("^mendrel_admin=([A-Za-z0-9_-]{43}); Path=/mendrel-match/admin/; Max-Age=28800; "
                                "Secure; HttpOnly; SameSite=Strict$");
        std::smatch match;
        // Other cookies in the reply are passed over. If the session cookie lacks any expected
        // attribute, session stays empty and the assertion below reports it.
        if (std::regex_match(it->second, match, cookie)) session = match[1];
    }
    ASSERT_FALSE(session.empty()) << "no session cookie with the expected attributes";
    // No WHERE clause is needed because this is the only session so far; the SignedIn calls
    // further down add more, so this check must come before them.
    const auto row = db->QueryOne("SELECT hash, created_at, expires_at FROM admin_sessions");
    ASSERT_TRUE(row);
    // The stored value equals the digest of the cookie, so the table does not hold the cookie
    // itself.
    EXPECT_EQ(row->Text(0), Tokens::Digest(session));
    EXPECT_EQ(row->Int(2) - row->Int(1), 8 * 3600);

    const Page dashboard = SignedIn()->Get(Base);
    EXPECT_NE(dashboard.body.find("id=\"admin-name\">Boss1<"), std::string::npos);

    // Eight hours later the cookie signs nobody in.
    auto later = SignedIn();
    // Advances by exactly the session's lifetime, with no margin added.
    clock->Advance(8 * 3600);
    const Page expired = later->Get(Base);
    // An expired session is answered with the sign-in form and status 200, not with an error; a
    // form posted without a session gets 401 instead.
    EXPECT_EQ(expired.status, 200);
    EXPECT_NE(expired.body.find("id=\"login-form\""), std::string::npos);
    EXPECT_EQ(expired.body.find("id=\"admin-name\""), std::string::npos);
}

TEST_P(AdminPageTest, SignInRefusesWrongPasswordsPlayersAndMissingFormTokens) {
    struct Case {
        std::string name;
        std::string password;
        bool withToken;
        int status;
        const char* text;
    };
    // An unknown name gets the same status and text as a wrong password. A player with the right
    // password is told apart with 403, and so is a request whose token is refused even though its
    // name and password are right.
    const Case cases[] = {
        {"Boss1", "wrong password", true, 401, Texts::BadCredentials},
        {"Nobody", Password, true, 401, Texts::BadCredentials},
        {"Deniz42", Password, true, 403, AdminTexts::NotAdmin},
        {"Boss1", Password, false, 403, AdminTexts::FormRefused},
    };
    for (const auto& c : cases) {
        auto browser = Browser();
        browser->Get(Base);
        // The refused case sends an empty csrf field, not an absent one. Post is used because it
        // sends the fields exactly as given.
        const std::string token = c.withToken ? browser->csrf() : "";
        const Page page = browser->Post(Base + "login", {{"csrf", token}, {"username", c.name}, {"password", c.password}});
        EXPECT_EQ(page.status, c.status) << c.name;
        EXPECT_NE(page.body.find(c.text), std::string::npos) << c.name;
        EXPECT_TRUE(browser->Cookie("mendrel_admin").empty()) << c.name;
    }
    // Refusals must leave nothing on the server either, so the session table is checked as well as
    // the browser's cookies.
    EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM admin_sessions")->Int(0), 0);
}

TEST_P(AdminPageTest, SignInIsThrottledPerName) {
    auto browser = Browser();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(browser->SignIn("Boss1", "wrong password").status, 401);
    // The right password is refused while the name is locked, and the different case shows that
    // BOSS1 and Boss1 share one count.
    const Page locked = browser->SignIn("BOSS1", Password);
    EXPECT_EQ(locked.status, 429);
    // 900 is the full 15 * 60 seconds, since the test clock has not been advanced after the last
    // failure.
    EXPECT_EQ(locked.Header("Retry-After"), "900");
    EXPECT_NE(locked.body.find(Texts::TooManyAttempts), std::string::npos);
    clock->Advance(15 * 60);
    EXPECT_EQ(browser->SignIn("Boss1", Password).status, 200);
}

TEST_P(AdminPageTest, ParallelWrongPasswordsAreCountedExactly) {
    std::vector<std::unique_ptr<AdminBrowser>> browsers;
    for (int i = 0; i < 20; ++i) {
        // The forms are fetched one after another beforehand, so the threads start with valid
        // tokens and do nothing but the sign-in itself.
        browsers.push_back(Browser());
        browsers.back()->Get(Base);
    }
    std::mutex mutex;
    std::map<int, int> statuses;
    std::vector<std::thread> threads;
    for (auto& browser : browsers) {
        // The pointer is copied into the lambda, so a thread does not depend on the loop variable
        // after the loop has moved on.
        threads.emplace_back([&, b = browser.get()] {
            const int status = b->Submit("login", {{"username", "Boss1"}, {"password", "wrong password"}}).status;
            // Taken only after the reply has arrived. Holding it during the request would run the
            // sign-ins one by one and defeat the test.
            std::lock_guard lock(mutex);
            ++statuses[status];
        });
    }
    for (auto& thread : threads) thread.join();
    // Twenty attempts split into the five that are allowed to fail and fifteen refused. A count
    // that was read and written in separate steps could let a sixth through.
    EXPECT_EQ(statuses, (std::map<int, int>{{401, 5}, {429, 15}}));
}

TEST_P(AdminPageTest, FailedApiSignInsDoNotLockTheAdminOutOfThePage) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client->Post("auth/login", {{"username", "Boss1"}, {"password", "wrong password"}}).status, 401);
    // Shows that the API lock is in force, as even the right password is refused. The page sign-in
    // that follows must still work, so the two keep separate counts.
    EXPECT_EQ(client->Post("auth/login", {{"username", "Boss1"}, {"password", Password}}).status, 429);
    EXPECT_EQ(Browser()->SignIn("Boss1", Password).status, 200);
}

TEST_P(AdminPageTest, RevokingAnAdminEndsItsPageSessions) {
    // Deniz42 becomes an admin here so that there is a second page session to end.
    AccountRepository::SetRole(*db, playerId, "admin");
    auto other = Browser();
    ASSERT_EQ(other->SignIn("Deniz42", Password).status, 200);
    auto browser = SignedIn();
    EXPECT_EQ(browser->Submit("revoke", {{"account", std::to_string(playerId)}}).status, 200);
    // The other browser still sends its old cookie and token. The answer is 401 for the missing
    // session, and the balance stays at the starting 100.
    EXPECT_EQ(other->Submit("diamonds", {{"account", std::to_string(playerId)}, {"amount", "1000"}}).status, 401);
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 100);
    EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM admin_sessions WHERE account_id = $1", {playerId})->Int(0), 0);
}

TEST_P(AdminPageTest, EveryFormRefusesAMissingOrForeignToken) {
    auto browser = SignedIn();
    // Comes from a second session of the same admin. The session outlives its temporary browser,
    // so this token belongs to Boss1 and is still wrong for the first browser.
    const std::string foreign = SignedIn()->csrf();
    ASSERT_NE(foreign, browser->csrf());
    const std::string account = std::to_string(playerId);
    const std::pair<const char*, std::map<std::string, std::string>> forms[] = {
        {"find", {{"q", "Deniz42"}}},
        {"diamonds", {{"account", account}, {"amount", "500"}}},
        {"role", {{"account", account}, {"role", "admin"}}},
        {"revoke", {{"account", account}}},
        {"release", {{"version", "9.0.0"}, {"apkUrl", "https://127.0.0.1/mendrel-match/releases/x.apk"}}},
        {"logout", {}},
    };
    // Taken after both sign-ins, so only rows written by the refused forms could change the count.
    const std::int64_t auditBefore = db->QueryOne("SELECT COUNT(*) FROM audit")->Int(0);
    for (const auto& [action, fields] : forms) {
        // The empty string means that the field is left out. The last token is the right one with
        // a character added, which a comparison by prefix would accept. Six forms with four tokens
        // each make 24 refused posts.
        for (const std::string& token : {std::string(), std::string("0"), foreign, browser->csrf() + "0"}) {
            auto withToken = fields;
            if (!token.empty()) withToken["csrf"] = token;
            // Post and not Submit, because Submit would fill in the valid token when the field is
            // missing.
            const Page page = browser->Post(Base + action, withToken);
            EXPECT_EQ(page.status, 403) << action << " with token '" << token << "'";
            EXPECT_NE(page.body.find(AdminTexts::FormRefused), std::string::npos) << action;
        }
    }
    const Account player = Read(*db, "Deniz42");
    EXPECT_EQ(player.diamonds, 100);
    EXPECT_EQ(player.role, "player");
    // The player's token still works, so the refused revoke form did nothing; the manifest check
    // below does the same for the release form.
    EXPECT_EQ(client->Get("me", playerToken).status, 200);
    EXPECT_EQ(client->Raw("GET", "/mendrel-match/release.json").body["version"], MENDREL_VERSION);
    EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM audit")->Int(0), auditBefore);
    // The session survived every refused sign-out.
    EXPECT_NE(browser->Get(Base).body.find("id=\"admin-name\""), std::string::npos);
    // Without a session no form works, token or not.
    auto stranger = Browser();
    // Gives the stranger a token from the sign-in form, so that the 401 comes from the missing
    // session.
    stranger->Get(Base);
    EXPECT_EQ(stranger->Submit("diamonds", {{"account", account}, {"amount", "500"}}).status, 401);
}

TEST_P(AdminPageTest, FindShowsTheAccountOrTheCandidates) {
    client->Register("Deniz7");
    auto browser = SignedIn();
    // Spaces around the name and its case are ignored, and an exact match leads straight to the
    // account.
    const Page exact = browser->Submit("find", {{"q", " deniz42 "}});
    EXPECT_EQ(exact.status, 200);
    EXPECT_NE(exact.body.find("<h2>Hesap: Deniz42</h2>"), std::string::npos);
    EXPECT_NE(exact.body.find("id=\"diamonds\">100<"), std::string::npos);

    // "den" is no full name but begins both Deniz42 and Deniz7, so the page lists links to choose
    // from.
    const Page prefix = browser->Submit("find", {{"q", "den"}});
    EXPECT_NE(prefix.body.find("?account=" + std::to_string(playerId) + "\">Deniz42</a>"), std::string::npos);
    EXPECT_NE(prefix.body.find(">Deniz7</a>"), std::string::npos);
    // LIKE wildcards in the query are taken literally.
    for (const char* query : {"%", "d_niz42", "zz"}) {
        // As wildcards, "%" would match every name and "d_niz42" would match Deniz42. Taken as
        // plain text they match nothing, like "zz", and give 404.
        const Page none = browser->Submit("find", {{"q", query}});
        EXPECT_EQ(none.status, 404) << query;
        EXPECT_NE(none.body.find(AdminTexts::NotFound), std::string::npos) << query;
    }
}

TEST_P(AdminPageTest, DiamondsAreGrantedAndTakenWithAnAuditButNeverBelowZero) {
    auto browser = SignedIn();
    const std::string account = std::to_string(playerId);
    // The balance goes from 100 to 350. The explicit plus sign is accepted as part of the number.
    const Page granted = browser->Submit("diamonds", {{"account", account}, {"amount", "+250"}, {"note", "sale 17"}});
    EXPECT_EQ(granted.status, 200);
    EXPECT_NE(granted.body.find(AdminTexts::DiamondsDone), std::string::npos);
    EXPECT_EQ(client->Get("me", playerToken).Profile()["diamonds"], 350);

    // 350 - 351 would be -1, so the whole request is refused and the balance stays at 350.
    const Page tooMuch = browser->Submit("diamonds", {{"account", account}, {"amount", "-351"}});
    EXPECT_EQ(tooMuch.status, 409);
    EXPECT_NE(tooMuch.body.find(AdminTexts::Negative), std::string::npos);
    // Zero, nothing, trailing letters, a fraction, one more than the largest 32-bit signed value,
    // and a number too long even for 64 bits. Each is refused instead of being cut down to
    // something usable.
    for (const char* amount : {"0", "", "12abc", "1.5", "2147483648", "99999999999999999999"}) {
        const Page bad = browser->Submit("diamonds", {{"account", account}, {"amount", amount}});
        EXPECT_EQ(bad.status, 422) << amount;
        EXPECT_NE(bad.body.find(AdminTexts::BadAmount), std::string::npos) << amount;
    }
    EXPECT_EQ(browser->Submit("diamonds", {{"account", "999999"}, {"amount", "5"}}).status, 404);
    // Taking exactly the remaining 350 is allowed, as zero is a valid balance.
    EXPECT_EQ(browser->Submit("diamonds", {{"account", account}, {"amount", "-350"}}).status, 200);
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 0);

    const auto rows = db->Query("SELECT a.username, u.account_id, u.detail FROM audit u JOIN accounts a ON a.id = u.actor_id "
                                "WHERE u.what = 'grant-diamonds' ORDER BY u.id");
    // Only the two successful changes are audited; the eight refused requests between them leave
    // no row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text(0), "Boss1");
    EXPECT_EQ(rows[0].Int(1), playerId);
    const auto first = nlohmann::json::parse(rows[0].Text(2));
    EXPECT_EQ(first["amount"], 250);
    EXPECT_EQ(first["balance"], 350);
    EXPECT_EQ(first["note"], "sale 17");
    // The balance in the audit is the one after the change: 350 - 350 = 0.
    EXPECT_EQ(nlohmann::json::parse(rows[1].Text(2))["balance"], 0);
    // The account's page lists its own trail.
    const Page shown = browser->Get(Base + "?account=" + account);
    EXPECT_NE(shown.body.find("<td>Boss1</td><td>Deniz42</td><td>grant-diamonds</td>"), std::string::npos);
}

TEST_P(AdminPageTest, ConcurrentTakesNeverOverdraw) {
    Store(*db, "Deniz42", [](Account& a) { a.diamonds = 500; });
    std::vector<std::unique_ptr<AdminBrowser>> browsers;
    // All sessions are opened before any thread starts, so the threads compete only over the
    // balance.
    for (int i = 0; i < 16; ++i) browsers.push_back(SignedIn());
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (auto& browser : browsers) {
        threads.emplace_back([&, b = browser.get()] {
            if (b->Submit("diamonds", {{"account", std::to_string(playerId)}, {"amount", "-50"}}).status == 200) ++done;
        });
    }
    for (auto& t : threads) t.join();
    // Sixteen takes of 50 ask for 800 from a balance of 500, so exactly 500 / 50 = 10 can succeed.
    // Each success must also have its own audit row.
    EXPECT_EQ(done.load(), 10);
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 0);
    EXPECT_EQ(AuditRows("grant-diamonds"), 10);
}

TEST_P(AdminPageTest, RolesAndRevokingReachThePlayerAndEndAdminSessions) {
    auto browser = SignedIn();
    const std::string account = std::to_string(playerId);
    EXPECT_EQ(browser->Submit("role", {{"account", account}, {"role", "owner"}}).status, 422);
    EXPECT_EQ(browser->Submit("role", {{"account", account}, {"role", "admin"}}).status, 200);
    // The token issued before the promotion still works and shows the new role, so a role change
    // does not sign the player out of the game.
    EXPECT_EQ(client->Get("me", playerToken).Profile()["role"], "admin");

    // The new admin signs in, then loses the role: the session ends with it.
    auto promoted = Browser();
    EXPECT_EQ(promoted->SignIn("Deniz42", Password).status, 200);
    EXPECT_EQ(browser->Submit("role", {{"account", account}, {"role", "player"}}).status, 200);
    EXPECT_EQ(promoted->Get(Base).body.find("id=\"admin-name\""), std::string::npos);
    EXPECT_EQ(promoted->Submit("diamonds", {{"account", account}, {"amount", "5"}}).status, 401);

    // Adds a second API token beside the one from registration, to show that revoking ends both.
    const std::string second = client->Post("auth/login", {{"username", "Deniz42"}, {"password", Password}})
                                   .body.value("token", std::string());
    const Page revoked = browser->Submit("revoke", {{"account", account}});
    EXPECT_EQ(revoked.status, 200);
    EXPECT_NE(revoked.body.find("id=\"tokens\">0<"), std::string::npos);
    for (const std::string& token : {playerToken, second}) EXPECT_EQ(client->Get("me", token).status, 401);
    // One row for the promotion and one for the demotion. The refused "owner" role is not audited.
    EXPECT_EQ(AuditRows("set-role"), 2);
    EXPECT_EQ(AuditRows("revoke-tokens"), 1);
}

TEST_P(AdminPageTest, PublishingChecksTheManifestAsTheGameDoes) {
    auto browser = SignedIn();
    // Names the running server's own host and port, with a path under its releases folder.
    const std::string good = "https://127.0.0.1:" + std::to_string(server->port()) + "/mendrel-match/releases/m-2.1.apk";
    struct Case {
        std::string version;
        std::string url;
        std::string code;
        int status;
    };
    // Each case breaks one rule: plain http, a version without a dot, another host, a path outside
    // the releases folder, a negative version code and one that is not a number.
    const Case cases[] = {
        {"2.1", "http://127.0.0.1/mendrel-match/releases/m.apk", "3", 422},
        {"2", good, "3", 422},
        {"2.1", "https://elsewhere.example/mendrel-match/releases/m.apk", "3", 422},
        {"2.1", "https://127.0.0.1/downloads/m.apk", "3", 422},
        {"2.1", good, "-1", 422},
        {"2.1", good, "x", 422},
    };
    for (const auto& c : cases) {
        const Page page = browser->Submit("release", {{"version", c.version}, {"apkUrl", c.url}, {"versionCode", c.code}});
        EXPECT_EQ(page.status, c.status) << c.version << " " << c.url << " " << c.code;
        EXPECT_NE(page.body.find("class=\"err\""), std::string::npos) << c.url;
    }
    // Checked after all refusals: the manifest still shows the version the server was built with.
    EXPECT_EQ(client->Raw("GET", "/mendrel-match/release.json").body["version"], MENDREL_VERSION);

    const Page published = browser->Submit("release", {{"version", "2.1.0"}, {"apkUrl", good}, {"notes", "Yeni bolumler"},
                                                       {"versionCode", "21"}});
    EXPECT_EQ(published.status, 200);
    EXPECT_NE(published.body.find(AdminTexts::ReleaseDone), std::string::npos);
    // The extra query must not keep the manifest from being found.
    const Reply manifest = client->Raw("GET", "/mendrel-match/release.json?t=1");
    // The form sends the version code as text, but the manifest must hold the number 21; JSON
    // equality tells the two apart.
    EXPECT_EQ(manifest.body, (nlohmann::json{{"version", "2.1.0"}, {"apkUrl", good}, {"notes", "Yeni bolumler"},
                                             {"versionCode", 21}}));
    const auto audit = db->QueryOne("SELECT a.username FROM audit u JOIN accounts a ON a.id = u.actor_id "
                                    "WHERE u.what = 'publish-release'");
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->Text(0), "Boss1");
}

TEST_P(AdminPageTest, EchoedTextIsEscaped) {
    auto browser = SignedIn();
    // Holds all five characters that matter in HTML text and quoted attributes: the two angle
    // brackets, both quotes and the ampersand.
    const std::string attack = "<script>alert(1)</script>\"'&";
    const Page search = browser->Submit("find", {{"q", attack}});
    const Page note = browser->Submit("diamonds", {{"account", std::to_string(playerId)}, {"amount", "1"}, {"note", attack}});
    const Page release = browser->Submit("release", {{"version", attack}, {"apkUrl", attack}, {"notes", attack}});
    for (const Page* page : {&search, &note, &release}) {
        // This also requires that the pages contain no script element of their own.
        EXPECT_EQ(page->body.find("<script"), std::string::npos);
        EXPECT_NE(page->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << page->body;
    }
    // The refused form is shown again with what was typed. Inside an attribute the quotes must be
    // escaped too, or the value would end early.
    EXPECT_NE(release.body.find("value=\"&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;\""), std::string::npos);
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain parenthesis and cannot continue it, so
    // the text is malformed and the request is refused as a whole.
    const Page broken = browser->Submit("find", {{"q", "\xC3\x28"}});
    EXPECT_EQ(broken.status, 400);
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
MENDREL_BACKENDS(AdminPageTest);

}  // namespace
}  // namespace Match3::Server::Testing
