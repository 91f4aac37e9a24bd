// Registration, sign-in, tokens, logout, throttling and routing, over HTTPS on loopback.
#include <atomic>
#include <regex>

#include "Accounts/Tokens.h"
#include "ServerFixture.h"
#include "Texts.h"

namespace Match3::Server::Testing {
namespace {

using AuthTest = ServerTest;

// Must equal the password that the fixture's Register uses, since tests sign in with it to
// accounts made that way. Two raw JSON bodies further down spell it out again.
const char* const Password = "correct horse";

TEST_P(AuthTest, RegisterGivesATokenAndTheStartingProfile) {
    const Reply reply = client->Post("auth/register", {{"username", "Deniz42"}, {"password", Password}});
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body["ok"], true);
    // The alphabet needs no escaping, so a token can go into a header or cookie as it is.
    EXPECT_TRUE(std::regex_match(reply.body["token"].get<std::string>(), std::regex("^[A-Za-z0-9_-]{43}$")));
    // The id is copied from the reply because the database chooses it, and it is checked
    // separately below. The comparison covers the whole object, so a profile field added on the
    // server must be added here too.
    const nlohmann::json expected = {
        {"username", "Deniz42"}, {"role", "player"}, {"daily", ""},    {"id", reply.Profile()["id"]},
        {"diamonds", 100},       {"lives", 5},       {"level", 1},     {"wins", 0},
        {"stars", 0},            {"streak", 0},      {"renovations", 0}, {"chests", 0},
        {"active", 0},           {"nextLife", 0},
        {"inventory", {{"rocket", 0}, {"bomb", 0}, {"lightning", 0}, {"orb", 0}, {"vertical", 0}}},
    };
    EXPECT_EQ(reply.Profile(), expected);
    EXPECT_GT(reply.Profile()["id"].get<int>(), 0);
    // The database keeps the token's digest only.
    EXPECT_FALSE(db->QueryOne("SELECT hash FROM tokens WHERE hash = $1", {reply.body["token"].get<std::string>()}));
}

TEST_P(AuthTest, RegisterRefusesBrokenRulesAndTakenNames) {
    // Takes the name that the last case tries again in capitals.
    client->Register("Deniz42");
    struct Case {
        std::string name;
        std::string password;
        int status;
        const char* error;
    };
    // The password cases sit just outside the limits: 9 characters is one too few and 129 one too
    // many. The accepted lengths, 10 and 128, are tried after the loop.
    const Case cases[] = {
        {"ab", Password, 422, Texts::RegisterRules},
        {"abcdefghijklmnopqrstu", Password, 422, Texts::RegisterRules},  // 21 characters
        {"bad-name", Password, 422, Texts::RegisterRules},
        {"ad soyad", Password, 422, Texts::RegisterRules},
        {"Ayse", "123456789", 422, Texts::RegisterRules},              // 9 characters
        {"Ayse", std::string(129, 'x'), 422, Texts::RegisterRules},
        {"DENIZ42", Password, 409, Texts::NameTaken},                  // taken, whatever the case
    };
    for (const auto& c : cases) {
        const Reply reply = client->Post("auth/register", {{"username", c.name}, {"password", c.password}});
        // Prints the length of the password, which is what the cases vary, instead of 129 letters.
        EXPECT_EQ(reply.status, c.status) << c.name << " / " << c.password.size();
        EXPECT_EQ(reply.Error(), c.error) << c.name;
    }
    // Code points count, not bytes: ten two-byte letters are a valid password, 128 is the limit.
    std::string turkish;
    // C4 9F is one letter in UTF-8, so the password ends up as ten characters in twenty bytes.
    for (int i = 0; i < 10; ++i) turkish += "\xC4\x9F";
    EXPECT_EQ(client->Post("auth/register", {{"username", "Ayse"}, {"password", turkish}}).status, 200);
    EXPECT_EQ(client->Post("auth/register", {{"username", "Zeynep"}, {"password", std::string(128, 'x')}}).status, 200);
    // Signing in with the same letters shows that the password is stored and compared correctly
    // beyond ASCII.
    EXPECT_EQ(client->Post("auth/login", {{"username", "ayse"}, {"password", turkish}}).status, 200);
}

TEST_P(AuthTest, LoginIgnoresNameCaseAndIssuesANewTokenEachTime) {
    const std::string first = client->Register("Deniz42");
    const Reply login = client->Post("auth/login", {{"username", "deniz42"}, {"password", Password}});
    ASSERT_EQ(login.status, 200);
    const std::string second = login.body["token"];
    EXPECT_NE(first, second);
    // The profile shows the name as it was registered, not as it was typed at sign-in.
    EXPECT_EQ(login.Profile()["username"], "Deniz42");
    // The second sign-in does not end the first session; both tokens stay valid.
    EXPECT_EQ(client->Get("me", first).status, 200);
    EXPECT_EQ(client->Get("me", second).status, 200);
}

TEST_P(AuthTest, TextWithANulIsRefusedOnEveryDatabase) {
    client->Register("Deniz42");
    // The length is given because the constructor would otherwise stop at the NUL and yield just
    // "Deniz42", a valid name. Seven letters, the NUL and the x make 9.
    const std::string nul("Deniz42\0x", 9);
    const Reply login = client->Post("auth/login", {{"username", nul}, {"password", Password}});
    EXPECT_EQ(login.status, 400);
    EXPECT_EQ(login.Error(), Texts::BadBody);
    EXPECT_EQ(client->Post("auth/register", {{"username", nul}, {"password", Password}}).status, 400);
    // The password is correct up to the NUL, so code that cut the text there would let this
    // sign-in through.
    EXPECT_EQ(client->Post("auth/login", {{"username", "Deniz42"}, {"password", std::string(Password) + '\0'}}).status, 400);
    // The one token is from the registration at the top; none of the refused requests issued
    // another.
    EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM tokens")->Int(0), 1);
}

TEST_P(AuthTest, UnknownNameAndWrongPasswordGetTheSameRefusal) {
    client->Register("Deniz42");
    const Reply wrong = client->Post("auth/login", {{"username", "Deniz42"}, {"password", "not the password"}});
    const Reply unknown = client->Post("auth/login", {{"username", "Nobody"}, {"password", Password}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(unknown.status, 401);
    // Status and text are the same in both cases, so the reply does not tell whether a name
    // exists.
    EXPECT_EQ(wrong.Error(), Texts::BadCredentials);
    EXPECT_EQ(unknown.Error(), Texts::BadCredentials);
    EXPECT_FALSE(wrong.body.contains("token"));
}

TEST_P(AuthTest, LogoutRevokesOnlyThePresentedToken) {
    const std::string phone = client->Register("Deniz42");
    // A second token for the same account, standing in for another device.
    const std::string laptop = client->Post("auth/login", {{"username", "Deniz42"}, {"password", Password}}).body["token"];
    const Reply out = client->Post("logout", nlohmann::json::object(), phone);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(client->Get("me", phone).status, 401);
    // The token is already revoked, so a repeated logout is refused like any other request with a
    // dead token.
    EXPECT_EQ(client->Post("logout", nlohmann::json::object(), phone).status, 401);
    EXPECT_EQ(client->Get("me", laptop).status, 200);
}

TEST_P(AuthTest, TokensExpireAfterNinetyIdleDays) {
    const std::string token = client->Register("Deniz42");
    clock->Advance(89LL * 86400);
    EXPECT_EQ(client->Get("me", token).status, 200);  // use restarts the idle time
    // Now 178 days after registration. The token is alive only because the request on day 89
    // restarted its idle time.
    clock->Advance(89LL * 86400);
    EXPECT_EQ(client->Get("me", token).status, 200);
    // One second beyond ninety days without use.
    clock->Advance(90LL * 86400 + 1);
    const Reply expired = client->Get("me", token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.Error(), Texts::SessionInvalid);
}

TEST_P(AuthTest, EveryRouteButSignInNeedsALiveToken) {
    const std::string token = client->Register("Deniz42");
    // The flag says whether the route is called with POST. The right method is needed, since a
    // wrong one could be refused for that reason and not for the token.
    const std::pair<std::string, bool> routes[] = {
        {"me", false}, {"community", false}, {"clan", true}, {"action", true}, {"logout", true}};
    for (const auto& [route, post] : routes) {
        // No token, a token of the wrong form, and a real token with one character added, which
        // must not pass for the real one.
        for (const std::string& bad : std::vector<std::string>{"", "x", token + "x"}) {
            const Reply reply = post ? client->Post(route, nlohmann::json::object(), bad) : client->Get(route, bad);
            EXPECT_EQ(reply.status, 401) << route << " with '" << bad << "'";
            EXPECT_EQ(reply.Error(), Texts::SessionInvalid) << route;
        }
    }
    // The token itself is valid here; only the scheme is wrong, and Bearer is the one that counts.
    const Reply basic = client->Raw("GET", "/mendrel-match/api/index.php?route=me", "",
                                    {{"Authorization", "Basic " + token}});
    EXPECT_EQ(basic.status, 401);
}

TEST_P(AuthTest, RoutesAreExactAndMethodsChecked) {
    const std::string token = client->Register("Deniz42");
    const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
    // Percent-encoded and raw route names both work; other query keys are ignored.
    EXPECT_EQ(client->Raw("GET", "/mendrel-match/api/index.php?route=me&x=1", "", bearer).status, 200);
    // %2F is the encoded slash. Both this form and the raw slash in the next request must reach
    // the same route.
    EXPECT_EQ(client->Raw("POST", "/mendrel-match/api/index.php?route=auth%2Flogin", R"({"username":"deniz42","password":"correct horse"})").status, 200);
    EXPECT_EQ(client->Raw("POST", "/mendrel-match/api/index.php?route=auth/login", R"({"username":"deniz42","password":"correct horse"})").status, 200);

    struct Case {
        const char* method;
        const char* query;
        int status;
        const char* allow;
    };
    // Route names are case-sensitive, so "ME" is unknown. An unknown route gives 404, while a
    // known one with the wrong method gives 405 and names the right method in Allow.
    const Case cases[] = {
        {"GET", "route=ME", 404, ""},
        {"GET", "route=", 404, ""},
        {"GET", "", 404, ""},
        {"GET", "route=auth%2Fnothing", 404, ""},
        {"POST", "route=me", 405, "GET"},
        {"GET", "route=action", 405, "POST"},
        {"PUT", "route=community", 405, "GET"},
        {"DELETE", "route=logout", 405, "POST"},
    };
    for (const auto& c : cases) {
        // Only the methods that take a body carry one; a body elsewhere is a framing fault (400).
        const std::string method = c.method;
        const std::string body = method == "POST" || method == "PUT" ? "{}" : "";
        // A valid token is sent each time, so the refusal can only concern the route or the
        // method.
        const Reply reply = client->Raw(c.method, std::string("/mendrel-match/api/index.php?") + c.query, body, bearer);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.query;
        EXPECT_EQ(reply.Error(), Texts::UnknownRequest) << c.query;
        // An empty string marks the 404 cases, for which the Allow header is not checked.
        if (*c.allow) {
            EXPECT_EQ(httplib::detail::get_header_value(reply.headers, "Allow", 0, ""), std::string(c.allow));
        }
    }
    EXPECT_EQ(client->Raw("GET", "/mendrel-match/nothing").status, 404);
}

MENDREL_BACKENDS(AuthTest);

// The real limits, on a server of their own.
class ThrottleTest : public ServerTest {
protected:
    // Small numbers let a test reach a limit with a few requests. Limits not set here keep the
    // defaults of ThrottleLimits.
    ThrottleLimits Limits() const override {
        ThrottleLimits limits;
        limits.registrationsPerAddress = 3;
        limits.requestsPerSecond = 3;
        return limits;
    }
};

TEST_P(ThrottleTest, FiveFailedSignInsLockTheNameForFifteenMinutes) {
    client->Register("Deniz42");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client->Post("auth/login", {{"username", "Deniz42"}, {"password", "wrong password"}}).status, 401);
    // The right password in different case: a locked name is refused whatever the password, and
    // case does not give it a fresh count.
    const Reply locked = client->Post("auth/login", {{"username", "DENIZ42"}, {"password", Password}});
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.Error(), Texts::TooManyAttempts);
    const std::string retry = httplib::detail::get_header_value(locked.headers, "Retry-After", 0, "");
    // The whole lock of 15 * 60 seconds is still ahead, as the test clock has not moved since the
    // failures.
    EXPECT_EQ(retry, "900");
    clock->Advance(15 * 60);
    EXPECT_EQ(client->Post("auth/login", {{"username", "Deniz42"}, {"password", Password}}).status, 200);
}

TEST_P(ThrottleTest, RegistrationsPerAddressAndRequestsPerTokenAreLimited) {
    const std::string token = client->Register("Deniz1");
    client->Register("Deniz2");
    // The third registration uses up the budget of the address, so the next one is refused
    // although its name and password are valid.
    client->Register("Deniz3");
    const Reply fourth = client->Post("auth/register", {{"username", "Deniz4"}, {"password", Password}});
    EXPECT_EQ(fourth.status, 429);
    EXPECT_EQ(fourth.Error(), Texts::TooManyAttempts);

    // The test clock stands at the same second for all three requests; the fourth is over the
    // limit of three, and moving the clock by one second frees the budget.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client->Get("me", token).status, 200);
    EXPECT_EQ(client->Get("me", token).status, 429);
    clock->Advance(1);
    EXPECT_EQ(client->Get("me", token).status, 200);
}

// Each call of `request` on its own connection, all at once; returns how many replies had each status.
std::map<int, int> InParallel(RunningServer& server, int count, const std::function<Reply(Client&, int)>& request) {
    std::vector<std::unique_ptr<Client>> clients;
    // Clients are made before the threads start, so that setting them up does not spread the
    // requests out.
    for (int i = 0; i < count; ++i) clients.push_back(server.NewClient());
    std::mutex mutex;
    std::map<int, int> statuses;
    // A starting gate: each thread counts itself in and then spins until all have arrived, so the
    // requests overlap as closely as possible.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        // The index is captured by value because the loop goes on changing i while the threads
        // run.
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < count) std::this_thread::yield();
            const int status = request(*clients[static_cast<std::size_t>(i)], i).status;
            // Guards only the tally. The request above runs outside the lock, otherwise the calls
            // would no longer be parallel.
            std::lock_guard lock(mutex);
            ++statuses[status];
        });
    }
    // The threads refer to local variables of this function, so all must finish before the map is
    // read and returned.
    for (auto& thread : threads) thread.join();
    return statuses;
}

TEST_P(ThrottleTest, ParallelAttemptsAreCountedExactly) {
    client->Register("Deniz1");
    const auto wrong = InParallel(*server, 60, [](Client& c, int) {
        return c.Post("auth/login", {{"username", "Deniz1"}, {"password", "wrong password"}});
    });
    // Of sixty attempts exactly five reach the password check and 55 are refused, even though they
    // arrive together.
    EXPECT_EQ(wrong, (std::map<int, int>{{401, 5}, {429, 55}}));
    // Two of the three registrations of the address are left.
    const auto registered = InParallel(*server, 24, [](Client& c, int i) {
        // Every name is different, Para0 to Para23, so a refusal comes from the limit and not from
        // a name already taken.
        return c.Post("auth/register", {{"username", "Para" + std::to_string(i)}, {"password", Password}});
    });
    // The limit is three and Deniz1 used one, which leaves two successes and 24 - 2 = 22 refusals.
    EXPECT_EQ(registered, (std::map<int, int>{{200, 2}, {429, 22}}));
    // Deniz1 and the two that succeeded; a refused registration leaves no account behind.
    EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM accounts")->Int(0), 3);
}

TEST_P(ThrottleTest, OneAccountHasOneBudgetOfTokensRequestsAndSignIns) {
    const std::string first = client->Register("Deniz1");
    std::vector<std::string> tokens;
    for (int i = 0; i < 10; ++i) {
        // Puts each sign-in in its own second, which makes the registration token clearly the
        // oldest.
        clock->Advance(1);
        const Reply login = client->Post("auth/login", {{"username", "Deniz1"}, {"password", Password}});
        ASSERT_EQ(login.status, 200) << i;
        tokens.push_back(login.body["token"]);
    }
    // The eleventh token revoked the oldest.
    EXPECT_EQ(client->Get("me", first).status, 401);
    // Eleven tokens were issued, one at registration and ten here, yet the table holds no more
    // than the cap.
    EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM tokens")->Int(0), Tokens::MaxLive);
    // Three requests a second for the account, whichever tokens carry them.
    clock->Advance(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client->Get("me", tokens[static_cast<std::size_t>(i)]).status, 200);
    // This token has not been used before, so its refusal shows that the count belongs to the
    // account and not to the token.
    EXPECT_EQ(client->Get("me", tokens[3]).status, 429);
    // Ten sign-ins in ten minutes.
    const Reply eleventh = client->Post("auth/login", {{"username", "Deniz1"}, {"password", Password}});
    // The password is right and no attempt has failed, so successful sign-ins count towards this
    // limit too.
    EXPECT_EQ(eleventh.status, 429);
    EXPECT_EQ(eleventh.Error(), Texts::TooManyAttempts);
    // Ten minutes, after which the earlier sign-ins no longer count.
    clock->Advance(600);
    EXPECT_EQ(client->Post("auth/login", {{"username", "Deniz1"}, {"password", Password}}).status, 200);
}

MENDREL_BACKENDS(ThrottleTest);

// Needs neither server nor database, so it is a plain TEST that calls ClientAddress on two
// contexts, one that trusts a proxy and one with the default configuration.
TEST(ClientAddressTest, AForwardedAddressCountsOnlyFromATrustedLocalProxy) {
    ServerConfig config;
    config.trustProxy = true;
    const ServerContext trusting(config);
    // The braces matter: with parentheses this line would declare a function instead of a
    // variable.
    const ServerContext plain(ServerConfig{});
    struct Case {
        const char* peer;
        const char* forwarded;
        const char* expected;
    };
    const Case cases[] = {
        {"127.0.0.1", "203.0.113.9", "203.0.113.9"},
        {"127.0.0.1", "10.0.0.1, 203.0.113.9 ", "203.0.113.9"},  // the proxy's own entry is the last one
        {"::1", "2001:db8::7", "2001:db8::7"},
        {"127.0.0.1", "", "127.0.0.1"},
        {"198.51.100.4", "203.0.113.9", "198.51.100.4"},  // only a local proxy is believed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trusting.ClientAddress(c.peer, c.forwarded), c.expected) << c.peer << " / " << c.forwarded;
        // Without trustProxy the header is ignored in every row and the peer address is the
        // answer.
        EXPECT_EQ(plain.ClientAddress(c.peer, c.forwarded), c.peer);
    }
}

}  // namespace
}  // namespace Match3::Server::Testing
