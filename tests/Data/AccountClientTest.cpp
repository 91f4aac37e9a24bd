// The account client against a loopback server that answers what each test sets: how replies are
// read, the retry with the same id, start-up from the cached profile, sign-in and sign-out with the
// guest snapshot, a revoked token, the lose sent after a running request, boosters, and the timeout.
#include <gtest/gtest.h>

#include <fstream>

#include "Support/AccountFixture.h"
#include "Support/EventCounter.h"
#include "Data/AccountEvents.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"

namespace Match3::Data {
namespace {

using Testing::CannedReply;
using Testing::ProfileJson;
using Testing::ProfileReply;

// Drives the account client through whole requests: a test sets the server's reply for a route,
// calls the client, waits with Settle or StepUntil, and then checks callbacks, status, stored data
// and the local economy. Session state, economy and saved level are reached through static calls,
// so what a test stores beforehand is what the client finds when it boots or signs in. Checks
// placed before the wait cover what a call does at once, those after it what the reply changed.
class AccountClientTest : public Testing::AccountFixture {
protected:
    std::string IdOf(const Testing::SeenRequest& request) {
        const auto body = Platform::JsonMapper::FromJson<ActionBody>(request.body);
        // The fallback has 10 characters, so the check for 32 in the retry test also catches a
        // body that could not be parsed.
        return body ? body->id : std::string("unreadable");
    }
    // Reads from disk, past the preference store in memory. A file that cannot be opened gives an
    // empty string.
    std::string FileText(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(AccountClientTest, ActionRepliesAreReadAsSuccessRefusalOrConnectionFailure) {
    struct Case {
        const char* name;
        CannedReply reply;
        // done's value, or none when the connection dialog opens instead.
        std::optional<bool> done;
        std::string status;
    };
    // Only a 4xx whose JSON names an error is a refusal: the callback gets false and no dialog
    // opens. An error under 2xx or 5xx still lends its text to the status, even an empty one, but
    // counts as a connection failure. Without a readable reply the status is NoConnection.
    const std::vector<Case> cases = {
        {"success with profile", {200, ProfileReply("Ayse", 280)}, true, AccountClient::Synced},
        {"refusal", {409, "{\"ok\":false,\"error\":\"Elmas yetersiz.\"}"}, false, "Elmas yetersiz."},
        {"2xx carrying an error", {200, "{\"error\":\"Garip.\"}"}, std::nullopt, "Garip."},
        {"5xx with a reason", {500, "{\"error\":\"Sunucu hatasi.\"}"}, std::nullopt, "Sunucu hatasi."},
        {"5xx with an empty error", {503, "{\"error\":\"\"}"}, std::nullopt, ""},
        {"5xx without body", {502, ""}, std::nullopt, AccountClient::NoConnection},
        {"garbage body", {200, "<html>oops</html>"}, std::nullopt, AccountClient::NoConnection},
        {"empty 200", {200, ""}, std::nullopt, AccountClient::NoConnection},
        {"4xx that is not JSON", {404, "not found"}, std::nullopt, AccountClient::NoConnection},
        {"member of the wrong type", {200, "{\"profile\":{\"diamonds\":\"many\"}}"}, std::nullopt,
         AccountClient::NoConnection},
    };
    // One client runs through all cases, so no reply may leave it busy or signed out; otherwise
    // the next Action would be refused.
    auto client = SignedIn("Ayse", 300);
    for (const auto& c : cases) {
        server->On("action", c.reply);
        // Emptied for each case, so the size checked below counts only this case's dialogs.
        dialog->shown.clear();
        // Stays empty when the callback never runs, which tells a connection failure from a
        // refusal.
        std::optional<bool> got;
        client->Action("daily", "", [&](bool ok) { got = ok; });
        EXPECT_EQ(client->Status(), AccountClient::Connecting) << c.name;
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_EQ(got, c.done) << c.name;
        EXPECT_EQ(client->Status(), c.status) << c.name;
        EXPECT_EQ(dialog->shown.size(), c.done ? 0u : 1u) << c.name;
        EXPECT_TRUE(AccountClient::LoggedIn()) << c.name;
    }
    // Only the successful reply changed the mirror.
    EXPECT_EQ(MendrelEconomy::Diamonds(), 280);
}

TEST_F(AccountClientTest, TheRetryResendsTheSameIdAndANewTapMakesANewOne) {
    auto client = SignedIn();
    // A 500 without a body is a connection failure, so the dialog receives a retry function and
    // the callback stays pending.
    server->On("action", CannedReply{500, ""});
    int calls = 0;
    bool result = false;
    client->Action("chest", "", [&](bool ok) {
        ++calls;
        result = ok;
    });
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(dialog->lastRetry);
    EXPECT_EQ(calls, 0);

    server->On("action", CannedReply{200, ProfileReply("Ayse", 350)});
    // After a lost reply the client cannot know whether the server carried out the action. Sending
    // the same id marks the request as the same tap, and the callback from the first call finally
    // runs, once.
    dialog->lastRetry();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 350);

    // The same action again, but as a new call, so it must get an id of its own. The empty
    // callback is allowed.
    client->Action("chest", "", {});
    ASSERT_TRUE(Settle());
    const auto sent = server->Requests("action");
    // The failed request, its retry and the new tap.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(IdOf(sent[0]), IdOf(sent[1]));
    EXPECT_NE(IdOf(sent[1]), IdOf(sent[2]));
    for (const auto& request : sent) {
        EXPECT_EQ(IdOf(request).size(), 32u);
        EXPECT_EQ(IdOf(request).find_first_not_of("0123456789abcdef"), std::string::npos);
        // A search from position 0 that returns 0 means the body starts with this text. It also
        // fixes the order of the members and shows that an empty sku is sent, not left out.
        EXPECT_EQ(request.body.rfind("{\"action\":\"chest\",\"sku\":\"\",\"id\":\"", 0), 0u) << request.body;
    }
}

TEST_F(AccountClientTest, RequestsCarryTheDocumentedMethodHeadersAndRoute) {
    auto client = Boot();
    server->On("auth/register", CannedReply{422, "{\"error\":\"Ad: 3-20 harf/rakam. Sifre: en az 10 karakter.\"}"});
    std::string message;
    client->Authenticate("ab", "short", true, [&](bool ok, const std::string& text) {
        EXPECT_FALSE(ok);
        message = text;
    });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(message, "Ad: 3-20 harf/rakam. Sifre: en az 10 karakter.");
    EXPECT_FALSE(AccountClient::LoggedIn());

    // The client is replaced but the server's request log goes on, so the registration stays at
    // index 0 below. That index also relies on the guest's start sending nothing.
    client = SignedIn("Ayse");
    server->On("me", CannedReply{200, ProfileReply("Ayse", 1)});
    client->RefreshProfile();
    ASSERT_TRUE(Settle());

    const auto all = server->Requests();
    ASSERT_GE(all.size(), 3u);
    const auto& registration = all[0];
    EXPECT_EQ(registration.method, "POST");
    // The slash of the route is percent-encoded in the query.
    EXPECT_NE(registration.target.find("route=auth%2Fregister"), std::string::npos) << registration.target;
    EXPECT_EQ(registration.body, "{\"username\":\"ab\",\"password\":\"short\"}");
    EXPECT_TRUE(registration.hasContentType);
    EXPECT_EQ(registration.authorization, "");  // a guest sends none
    // A GET carries neither a body nor a content type; the session travels in the authorization
    // header alone.
    const auto me = server->Requests("me").back();
    EXPECT_EQ(me.method, "GET");
    EXPECT_EQ(me.body, "");
    EXPECT_FALSE(me.hasContentType);
    EXPECT_EQ(me.authorization, "Bearer tok-Ayse");
}

TEST_F(AccountClientTest, SignInKeepsTheTokenOutOfThePreferencesAndSnapshotsTheGuest) {
    // The guest's progress has to be stored before signing in, because the sign-in takes the
    // snapshot and then puts the account's values in its place.
    StoreLedger(3, 77, std::to_string(T0 + 600));
    SaveSystem::SaveCurrentLevel(6);
    Store().SetInt(MendrelRewards::StarsKey, 4);
    Store().SetString(MendrelRewards::DayKey, "2024-03-08");
    Store().Flush();

    auto client = SignedIn("Ayse", 300);
    EXPECT_EQ(credentials->Get(AccountClient::TokenKey), "tok-Ayse");
    // Looks at the whole file, so the token may not turn up under any key. The log lines below
    // must hold neither token nor password.
    EXPECT_EQ(FileText(PrefsFile()).find("tok-Ayse"), std::string::npos);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("tok-Ayse"), std::string::npos) << line;
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("correct horse"), std::string::npos) << line;
    // The account's values are mirrored.
    EXPECT_EQ(MendrelEconomy::Diamonds(), 300);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 1);
    EXPECT_EQ(MendrelRewards::Wins(), 3);
    // Local spending is refused while signed in, even 1 out of a balance of 300.
    EXPECT_FALSE(MendrelEconomy::Spend(1));

    // The snapshot is one JSON text under a single key. Each field must equal what was stored at
    // the top, not the account's values that are now shown.
    const auto guest = Platform::JsonMapper::FromJson<GuestCache>(Store().GetString(AccountClient::GuestKey, ""));
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->lives, 3);
    EXPECT_EQ(guest->gems, 77);
    EXPECT_EQ(guest->level, 6);
    EXPECT_EQ(guest->stars, 4);
    EXPECT_EQ(guest->next, std::to_string(T0 + 600));
    EXPECT_EQ(guest->daily, "2024-03-08");
}

TEST_F(AccountClientTest, SignOutWhileOfflineRestoresTheGuestAndForgetsTheSession) {
    StoreLedger(2, 55, std::to_string(T0 + 900));
    SaveSystem::SaveCurrentLevel(9);
    auto client = SignedIn("Ayse", 300);
    // Must come after the sign-in, which needs the server, and before Logout, so that nothing can
    // answer the sign-out.
    server.reset();  // the server goes away
    // Counts from its construction on, so it has to exist before Logout.
    Testing::EventCounter<SignedOutEvent> signedOut;
    client->Logout();
    // Given its own time limit, as no server is left to answer.
    ASSERT_TRUE(Settle(25.0));
    EXPECT_EQ(signedOut.count, 1);
    EXPECT_FALSE(AccountClient::LoggedIn());
    EXPECT_EQ(credentials->Get(AccountClient::TokenKey), "");
    EXPECT_FALSE(Store().HasKey(AccountClient::ProfileKey));
    EXPECT_EQ(MendrelEconomy::Lives(), 2);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 55);
    // The guest's stored time was T0 + 600 + 300, that is 900 seconds after T0, and signing in and
    // out has not moved it.
    EXPECT_EQ(MendrelEconomy::SecondsToLife(), 900);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 9);
    EXPECT_TRUE(MendrelEconomy::Spend(5));  // guest again: local spends work
}

TEST_F(AccountClientTest, ARevokedTokenSignsOutCleanlyInsteadOfRefusingEveryAction) {
    StoreLedger(4, 40, "0");
    auto client = SignedIn("Ayse", 300);
    // A 401 on an action ends the session: the callback gets false, the token is dropped and the
    // guest's 40 diamonds return.
    server->On("action", CannedReply{401, "{\"ok\":false,\"error\":\"Oturum gecersiz. Cikis yapip yeniden giris yap.\"}"});
    std::optional<bool> got;
    client->Action("daily", "", [&](bool ok) { got = ok; });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(got, false);
    // No retry is offered, since the same token would be refused again.
    EXPECT_TRUE(dialog->shown.empty());
    EXPECT_FALSE(AccountClient::LoggedIn());
    EXPECT_EQ(credentials->Get(AccountClient::TokenKey), "");
    EXPECT_EQ(MendrelEconomy::Diamonds(), 40);
    // A wrong password is a 401 too, but it ends no session.
    server->On("auth/login", CannedReply{401, "{\"error\":\"Kullanici adi veya sifre hatali.\"}"});
    // Without a callback the server's reason can still be read from Status.
    client->Authenticate("Ayse", "wrong", false, {});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(client->Status(), "Kullanici adi veya sifre hatali.");
}

TEST_F(AccountClientTest, StartUpAppliesTheCachedProfileAtOnceAndRefreshesIt) {
    // Token and cached profile must both be in place before Boot, which reads them.
    credentials->Set(AccountClient::TokenKey, "tok-Ayse");
    Store().SetString(AccountClient::ProfileKey, ProfileJson("Ayse", 123, 4, 12));
    server->On("me", CannedReply{200, ProfileReply("Ayse", 150, 5, 13)});
    auto client = Boot();
    EXPECT_TRUE(AccountClient::LoggedIn());
    EXPECT_TRUE(AccountClient::Busy());
    // Checked before the wait, so 123 and 12 come from the cache; the server's answer carries 150
    // and 13.
    EXPECT_EQ(MendrelEconomy::Diamonds(), 123);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 12);
    // No level starts while the profile request runs.
    EXPECT_FALSE(MendrelEconomy::Begin());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(client->Status(), AccountClient::Loaded);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 150);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 13);
}

TEST_F(AccountClientTest, StartUpOfflineKeepsTheCachedProfileAndTheSession) {
    credentials->Set(AccountClient::TokenKey, "tok-Ayse");
    Store().SetString(AccountClient::ProfileKey, ProfileJson("Ayse", 123));
    // Nothing listens on this port, so the profile request fails to connect instead of getting a
    // reply.
    UseServer("https://127.0.0.1:" + std::to_string(Testing::UnusedLoopbackPort()));
    auto client = Boot();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(client->Status(), AccountClient::StartOffline);
    // An unreachable server says nothing about the token. Unlike a 401, it leaves session, token
    // and cached values alone.
    EXPECT_TRUE(AccountClient::LoggedIn());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 123);
    EXPECT_EQ(credentials->Get(AccountClient::TokenKey), "tok-Ayse");
}

TEST_F(AccountClientTest, ACachedProfileWithoutANameStartsAsGuestUntilTheServerAnswers) {
    credentials->Set(AccountClient::TokenKey, "tok-Ayse");
    // The token is there, but the empty name makes the cached profile unusable as a whole: its 999
    // diamonds are not shown either, and the guest's 100 stay until the reply arrives.
    Store().SetString(AccountClient::ProfileKey, "{\"username\":\"\",\"diamonds\":999}");
    server->On("me", CannedReply{200, ProfileReply("Ayse", 150)});
    auto client = Boot();
    EXPECT_FALSE(AccountClient::LoggedIn());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(AccountClient::LoggedIn());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 150);
}

TEST_F(AccountClientTest, ALoseDuringAnotherRequestIsSentAfterIt) {
    auto client = SignedIn();
    server->On("action", [](const Testing::SeenRequest& request) {
        // Only the "start" request is held back, by 200 ms, so that Lose is called while it is
        // still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(request.body.find("\"start\"") != std::string::npos ? 200 : 0));
        return CannedReply{200, ProfileReply("Ayse", 300)};
    });
    ASSERT_TRUE(MendrelEconomy::Begin());  // sends "start"
    EXPECT_TRUE(AccountClient::Busy());
    MendrelEconomy::Lose();  // the player leaves at once
    // Both conditions are needed: two requests may have arrived while the second is still running,
    // and an idle client alone does not prove that the second was sent.
    ASSERT_TRUE(StepUntil([&] { return server->Requests("action").size() == 2 && !AccountClient::Busy(); }));
    const auto sent = server->Requests("action");
    EXPECT_NE(sent[0].body.find("\"start\""), std::string::npos);
    EXPECT_NE(sent[1].body.find("\"lose\""), std::string::npos);
}

TEST_F(AccountClientTest, UseBoosterConsumesOneOwnedOrBuysThenConsumes) {
    auto client = SignedIn();
    // One bomb is owned and nothing else, so a bomb can be consumed directly while an orb or a
    // rocket has to be bought first.
    const std::string owned = "{\"ok\":true,\"profile\":" +
                              ProfileJson("Ayse", 300, 5, 1, ",\"inventory\":{\"rocket\":0,\"bomb\":1,\"lightning\":0,"
                                                           "\"orb\":0,\"vertical\":0}") +
                              "}";
    // The client learns the inventory from a profile reply, hence the refresh before the first
    // booster.
    server->On("me", CannedReply{200, owned});
    client->RefreshProfile();
    ASSERT_TRUE(Settle());
    server->On("action", CannedReply{200, ProfileReply("Ayse", 290)});

    std::vector<bool> results;
    client->UseBooster("bomb", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(Settle());
    client->UseBooster("orb", [&](bool ok) { results.push_back(ok); });
    // Waits for the result itself, because this use takes two requests in a row and reports only
    // after the second.
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
    // Refuses just the purchase. A consume would succeed here, so the false result shows that the
    // chain stops at the failed buy.
    server->On("action", [](const Testing::SeenRequest& request) {
        return request.body.find("\"buy\"") != std::string::npos
                   ? CannedReply{409, "{\"error\":\"Yeterli elmas yok.\"}"}
                   : CannedReply{200, ProfileReply("Ayse", 0)};
    });
    client->UseBooster("rocket", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(StepUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(client->Status(), "Yeterli elmas yok.");

    std::vector<std::string> bodies;
    for (const auto& request : server->Requests("action")) {
        const auto body = Platform::JsonMapper::FromJson<ActionBody>(request.body);
        bodies.push_back(body->action + " " + body->sku);
    }
    // Three uses make 1 + 2 + 1 = 4 requests; no "consume rocket" follows the refused purchase.
    EXPECT_EQ(bodies, (std::vector<std::string>{"consume bomb", "buy orb", "consume orb", "buy rocket"}));
    const auto sent = server->Requests("action");
    // Buying and consuming are separate actions, so each has its own id even within one use.
    EXPECT_NE(IdOf(sent[1]), IdOf(sent[2]));
}

TEST_F(AccountClientTest, RequestsStartedWhileBusyAreRefusedAsDocumented) {
    auto client = SignedIn();
    server->On("community", [](const Testing::SeenRequest&) {
        // The delay keeps the client busy while the calls below are made.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return CannedReply{200, "{\"ok\":true,\"players\":[]}"};
    });
    int community = 0;
    client->Community([&](bool, const std::optional<AccountReply>&) { ++community; });
    std::optional<bool> action;
    client->Action("daily", "", [&](bool ok) { action = ok; });
    std::optional<bool> booster;
    client->UseBooster("orb", [&](bool ok) { booster = ok; });
    // A refused Clan call does not run its callback at all, whereas Action and UseBooster report
    // false.
    bool clan = false;
    client->Clan("leave", "", 0, 0, [&](bool, const std::string&) { clan = true; });
    // Checked before the wait: the refusal is reported inside the call.
    EXPECT_EQ(action, false);
    EXPECT_EQ(booster, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(community, 1);
    EXPECT_FALSE(clan);
    // Refused calls are dropped, not queued. Only a lose is kept for later, as the test above
    // shows.
    EXPECT_EQ(server->Requests("action").size(), 0u);
    EXPECT_EQ(server->Requests("clan").size(), 0u);
}

}  // namespace
}  // namespace Match3::Data
