// The real client against the real mendrel-server over HTTPS on loopback: registration and play,
// the economy and rewards through account actions, sign-out restoring the guest, two devices sharing
// one progress, a revoked session, a lost reply retried with the same id, the server going away and
// coming back, the clan and ranking data, the release manifest and the admin role.
#include <gtest/gtest.h>

#include "Data/HomeNotice.h"
#include "Online/OnlineFixture.h"
#include "Platform/System/Version.h"
#include "Support/FaultProxy.h"
#include "Support/WinningMoves.h"

namespace Match3::Data {
namespace {

using Testing::Device;

class AccountOnlineTest : public Testing::OnlineFixture {
protected:
    static const AccountProfile& Profile() { return *AccountClient::Current()->Profile(); }
    // One level attempt that is won, as the play button, the HUD and the presentation root send it:
    // the attempt the server opened is played to a win by the plain player (its continues bought).
    void WinALevel(Device& device) {
        ASSERT_TRUE(MendrelEconomy::Begin());
        ASSERT_TRUE(device.Settle());
        const auto attempt = device.Client().Attempt();
        ASSERT_TRUE(attempt) << "start answered without the attempt's seed";
        const auto win = Testing::WinningMoves(Testing::ShippedLevel(attempt->level), attempt->seed, MendrelRewards::Streak());
        ASSERT_TRUE(win.won);
        for (int i = 0; i < win.continues; ++i) ASSERT_EQ(device.Act("buy", "moves5"), true) << device.Client().Status();
        spent += MendrelEconomy::ContinuePrice * win.continues;
        ASSERT_EQ(device.Win(win.moves), true) << device.Client().Status();
        MendrelEconomy::Win();
    }
    // Diamonds the won levels spent on continues.
    int spent = 0;
};

TEST_F(AccountOnlineTest, ANewcomerRegistersPlaysAndSpendsThroughTheServer) {
    Device& device = NewDevice("phone");
    device.Start();
    std::string message;
    EXPECT_FALSE(device.Authenticate("ab", "short", true, &message));
    EXPECT_EQ(message, "Ad: 3-20 harf/rakam. Sifre: en az 10 karakter.");
    ASSERT_TRUE(device.Authenticate("Newcomer", "a long password", true, &message)) << message;
    EXPECT_EQ(message, AccountClient::Loaded);
    EXPECT_EQ(Profile().username, "Newcomer");
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);
    EXPECT_EQ(MendrelEconomy::Lives(), 5);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 1);
    // Local spending is refused while the server owns the balance.
    EXPECT_FALSE(MendrelEconomy::Spend(10));
    EXPECT_FALSE(MendrelEconomy::Refill());

    WinALevel(device);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 2);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 105 - spent);
    EXPECT_EQ(MendrelRewards::Stars(), 1);
    EXPECT_EQ(MendrelRewards::Streak(), 1);

    // A booster bought and placed during a level: bought, then consumed.
    ASSERT_TRUE(MendrelEconomy::Begin());
    ASSERT_TRUE(device.Settle());
    std::optional<bool> placed;
    device.Client().UseBooster("bomb", [&](bool ok) { placed = ok; });
    ASSERT_TRUE(device.StepUntil([&] { return placed.has_value(); }));
    EXPECT_TRUE(*placed) << device.Client().Status();
    EXPECT_EQ(MendrelEconomy::Diamonds(), 85 - spent);
    ASSERT_TRUE(Profile().inventory);
    EXPECT_EQ(Profile().inventory->bomb, 0);

    // The level is lost; five more moves are bought, then the player leaves.
    EXPECT_EQ(device.Act("buy", "moves5"), true) << device.Client().Status();
    EXPECT_EQ(MendrelEconomy::Diamonds(), 65 - spent);
    MendrelEconomy::Lose();
    ASSERT_TRUE(device.Settle());
    EXPECT_EQ(MendrelEconomy::Lives(), 4);
    EXPECT_EQ(MendrelRewards::Streak(), 0);
    EXPECT_GT(MendrelEconomy::SecondsToLife(), 1700);
    EXPECT_LE(MendrelEconomy::SecondsToLife(), 1800);
    // Five moves outside an attempt are refused with the server's reason, and nothing is charged.
    EXPECT_EQ(device.Act("buy", "moves5"), false);
    EXPECT_EQ(device.Client().Status(), "Acik bolum yok.");
    EXPECT_EQ(MendrelEconomy::Diamonds(), 65 - spent);
    EXPECT_EQ(device.dialog->shown.size(), 0u);
}

TEST_F(AccountOnlineTest, RewardsAreJudgedByTheServerAndSignOutRestoresTheGuest) {
    Device& device = NewDevice("phone");
    device.Start();
    // The guest's own progress before signing in.
    auto& store = Platform::PreferenceStore::Current();
    store.SetInt(MendrelEconomy::LivesKey, 3);
    store.SetInt(MendrelEconomy::GemsKey, 77);
    store.SetInt(MendrelRewards::StarsKey, 4);
    SaveSystem::SaveCurrentLevel(6);
    MendrelEconomy::Reload();
    const int guestSeconds = MendrelEconomy::SecondsToLife();
    ASSERT_TRUE(device.Authenticate("Rewarded", "a long password", true));

    EXPECT_EQ(device.Act("daily"), true);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 125);
    EXPECT_FALSE(MendrelRewards::DailyAvailable());
    EXPECT_EQ(device.Act("daily"), false);
    EXPECT_EQ(device.Client().Status(), "Bugunun hediyesi zaten alindi.");
    EXPECT_FALSE(MendrelRewards::ClaimDaily());  // the local rule is not used while signed in

    EXPECT_EQ(device.Act("chest"), false);
    EXPECT_EQ(device.Client().Status(), "Yeni sandik icin 5 bolum tamamla.");
    EXPECT_EQ(device.Act("renovate"), false);
    EXPECT_EQ(device.Client().Status(), "3 yildiz gerekiyor.");
    for (int i = 0; i < 5; ++i) WinALevel(device);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 150 - spent);
    EXPECT_EQ(device.Act("chest"), true);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 200 - spent);
    EXPECT_EQ(device.Act("renovate"), true);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 210 - spent);
    EXPECT_EQ(MendrelRewards::Stars(), 2);
    EXPECT_EQ(MendrelRewards::Renovations(), 1);

    device.Client().Logout();
    ASSERT_TRUE(device.Settle());
    EXPECT_FALSE(AccountClient::LoggedIn());
    EXPECT_EQ(MendrelEconomy::Lives(), 3);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 77);
    EXPECT_NEAR(MendrelEconomy::SecondsToLife(), guestSeconds, 5);
    EXPECT_EQ(MendrelRewards::Stars(), 4);
    EXPECT_EQ(MendrelRewards::Renovations(), 0);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 6);
    EXPECT_EQ(device.credentials->Get(AccountClient::TokenKey), "");

    // Signing in again shows the account's progress, kept by the server.
    ASSERT_TRUE(device.Authenticate("rewarded", "a long password", false));
    EXPECT_EQ(MendrelEconomy::Diamonds(), 210 - spent);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 6);
}

TEST_F(AccountOnlineTest, TwoDevicesSeeOneProgressAndTheCachedProfileShowsAtStart) {
    Device& home = Registered("Traveller");
    WinALevel(home);
    home.Close();

    Device& work = NewDevice("work");
    work.Start();
    ASSERT_TRUE(work.Authenticate("traveller", "a long password", false));
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 2);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 105 - spent);
    WinALevel(work);
    WinALevel(work);
    work.Close();

    // Back home: the cached profile (level 2) shows at once, the server's (level 4) follows.
    home.Start();
    EXPECT_TRUE(AccountClient::LoggedIn());
    EXPECT_TRUE(AccountClient::Busy());
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 2);
    ASSERT_TRUE(home.Settle());
    EXPECT_EQ(home.Client().Status(), AccountClient::Loaded);
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 4);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 115 - spent);
    EXPECT_EQ(MendrelRewards::Wins(), 3);
}

TEST_F(AccountOnlineTest, ARevokedSessionSignsOutAndRestoresTheGuest) {
    Device& first = Registered("Shared");
    // Token and cached profile are copied while this device is running, because the current
    // preference store belongs to the running device.
    const std::string token = first.credentials->Get(AccountClient::TokenKey);
    const std::string profile = Platform::PreferenceStore::Current().GetString(AccountClient::ProfileKey);
    first.Close();
    // The same session used elsewhere is ended there; the server revokes that token.
    Device& other = NewDevice("other");
    // The first start makes this device's stores current so they can be filled. The second start
    // lets the client find the copied session as if it had signed in here.
    other.Start();
    other.credentials->Set(AccountClient::TokenKey, token);
    Platform::PreferenceStore::Current().SetString(AccountClient::ProfileKey, profile);
    other.Start();
    ASSERT_TRUE(other.Settle());
    other.Client().Logout();
    ASSERT_TRUE(other.Settle());
    other.Close();

    // This device still holds its copy of the token. Its refresh at start is refused, and the
    // client then drops the session by itself.
    first.Start();
    ASSERT_TRUE(first.Settle());
    EXPECT_FALSE(AccountClient::LoggedIn());
    EXPECT_EQ(first.credentials->Get(AccountClient::TokenKey), "");
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);  // the guest's, as before signing in
    // A new account also has 100 diamonds, so the balance alone proves little. Local spending is
    // refused while signed in, so its success shows that the guest is back.
    EXPECT_TRUE(MendrelEconomy::Spend(1));
}

// The session goes missing between two starts (the credential file deleted, the keyring gone): the
// guest's own progress comes back instead of the account's mirrored values, and a later sign-in and
// sign-out keep it.
TEST_F(AccountOnlineTest, AGuestWhoseSessionWentMissingGetsTheirOwnProgressBack) {
    Device& device = NewDevice("phone");
    device.Start();
    auto& store = Platform::PreferenceStore::Current();
    store.SetInt(MendrelEconomy::GemsKey, 57);
    store.SetInt(MendrelRewards::StarsKey, 4);
    store.SetInt(MendrelRewards::WinsKey, 6);
    SaveSystem::SaveCurrentLevel(7);
    store.Flush();
    MendrelEconomy::Reload();
    ASSERT_TRUE(device.Authenticate("Forgetful", "a long password", true));
    WinALevel(device);
    ASSERT_EQ(SaveSystem::GetCurrentLevel(), 2);
    device.Close();

    std::filesystem::remove(device.dataDir / "credentials.json");
    const auto guestValues = [] {
        EXPECT_FALSE(AccountClient::LoggedIn());
        EXPECT_EQ(SaveSystem::GetCurrentLevel(), 7);
        EXPECT_EQ(MendrelEconomy::Diamonds(), 57);
        EXPECT_EQ(MendrelRewards::Stars(), 4);
        EXPECT_EQ(MendrelRewards::Wins(), 6);
    };
    device.Start();
    guestValues();
    // A second start finds nothing more to put back.
    device.Start();
    guestValues();

    ASSERT_TRUE(device.Authenticate("forgetful", "a long password", false));
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 2);
    device.Client().Logout();
    ASSERT_TRUE(device.Settle());
    guestValues();
}

// The game is pointed at another server (a proxy stands for it): the stored session is not used
// there and its token never leaves for it; the player is a guest again, told why.
TEST_F(AccountOnlineTest, TheTokenGoesOnlyToTheServerThatIssuedIt) {
    Device& device = NewDevice("phone");
    device.Start();
    Platform::PreferenceStore::Current().SetInt(MendrelEconomy::GemsKey, 57);
    MendrelEconomy::Reload();
    ASSERT_TRUE(device.Authenticate("Loyal", "a long password", true));
    device.Close();

    Testing::TempDir proxyDir;
    Testing::TestAuthority proxyAuthority(proxyDir.Path());
    Testing::FaultProxy other(proxyAuthority, server->Address(), server->Authority());
    UseServer(other.Base(), proxyAuthority.caFile);
    device.Start();
    ASSERT_TRUE(device.Settle());
    EXPECT_FALSE(AccountClient::LoggedIn());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 57);
    EXPECT_EQ(HomeNotice::Take(), AccountClient::SessionEnded);
    device.Client().Community([](bool, const std::optional<AccountReply>&) {});
    ASSERT_TRUE(device.Settle());
    ASSERT_FALSE(other.Forwarded().empty());
    for (const auto& seen : other.Forwarded()) EXPECT_FALSE(seen.authorized) << seen.route;

    // A session started there is that server's.
    ASSERT_TRUE(device.Authenticate("loyal", "a long password", false));
    device.Client().RefreshProfile();
    ASSERT_TRUE(device.Settle());
    EXPECT_TRUE(other.Forwarded().back().authorized);
}

TEST_F(AccountOnlineTest, ALostReplyIsRetriedWithTheSameIdAndAppliedOnce) {
    // A proxy in front of the server that passes the action on but loses its reply.
    Testing::TempDir proxyDir;
    Testing::TestAuthority proxyAuthority(proxyDir.Path());
    Testing::FaultProxy proxy(proxyAuthority, server->Address(), server->Authority());
    UseServer(proxy.Base(), proxyAuthority.caFile);

    Device& device = Registered("Unlucky");
    proxy.SetMode(Testing::FaultProxy::Mode::Drop);
    std::optional<bool> bought;
    device.Client().Action("buy", "bomb", [&](bool ok) { bought = ok; });
    ASSERT_TRUE(device.StepUntil([&] { return !device.dialog->shown.empty(); }));
    proxy.SetMode(Testing::FaultProxy::Mode::Pass);
    EXPECT_EQ(device.dialog->shown.back(), AccountClient::NoConnection);
    EXPECT_FALSE(bought.has_value());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);  // nothing changes locally without a reply
    device.dialog->lastRetry();
    ASSERT_TRUE(device.StepUntil([&] { return bought.has_value(); }));
    EXPECT_TRUE(*bought);
    EXPECT_EQ(MendrelEconomy::Diamonds(), 80);
    EXPECT_EQ(Profile().inventory->bomb, 1);
    // The server agrees: charged once, one bomb.
    std::optional<bool> refreshed;
    device.Client().RefreshProfile([&](bool ok) { refreshed = ok; });
    ASSERT_TRUE(device.StepUntil([&] { return refreshed.has_value(); }));
    EXPECT_EQ(Profile().diamonds, 80);
    EXPECT_EQ(Profile().inventory->bomb, 1);
}

TEST_F(AccountOnlineTest, TheServerGoingAwayLosesNothingAndTheRetryCompletesLater) {
    Device& device = Registered("Patient");
    // Kept so that the server can return on the same port, where the device's settings still
    // point.
    const int port = server->Port();
    server->Stop();
    std::optional<bool> claimed;
    device.Client().Action("daily", "", [&](bool ok) { claimed = ok; });
    ASSERT_TRUE(device.StepUntil([&] { return !device.dialog->shown.empty(); }));
    EXPECT_EQ(device.Client().Status(), AccountClient::NoConnection);
    EXPECT_TRUE(AccountClient::LoggedIn());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);

    // A restart while offline keeps the session and the cached values.
    device.Start();
    ASSERT_TRUE(device.Settle());
    EXPECT_EQ(device.Client().Status(), AccountClient::StartOffline);
    EXPECT_TRUE(AccountClient::LoggedIn());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);

    // The same folder brings back the accounts and sessions, so the cached token is still valid.
    // With an empty folder the device would be signed out instead.
    server = std::make_unique<Tools::LocalServer>(MENDREL_SERVER_BINARY, dir / "server", port);
    // Cleared so that the wait below ends only on the new reply.
    claimed.reset();
    device.Client().Action("daily", "", [&](bool ok) { claimed = ok; });
    ASSERT_TRUE(device.StepUntil([&] { return claimed.has_value(); }));
    EXPECT_TRUE(*claimed);
    // 100 + 25: the attempt made while the server was down did not use up the day's gift.
    EXPECT_EQ(MendrelEconomy::Diamonds(), 125);
}

TEST_F(AccountOnlineTest, ClansAndRankingComeFromTheServer) {
    Device& founder = Registered("Founder");
    std::optional<AccountReply> community;
    // The old reply is cleared first, so a failed load cannot pass with stale data. Waiting for
    // the callback also keeps the captured local alive until it has run.
    const auto load = [&](Device& device) {
        community.reset();
        bool done = false;
        device.Client().Community([&](bool ok, const std::optional<AccountReply>& reply) {
            EXPECT_TRUE(ok) << device.Client().Status();
            community = reply;
            done = true;
        });
        EXPECT_TRUE(device.StepUntil([&] { return done; }));
    };
    // Returns false for a refusal and also when no reply comes in time, but the latter fails the
    // expectation on the wait as well.
    const auto clan = [&](Device& device, const std::string& action, const std::string& name, int id, int step) {
        std::optional<bool> result;
        device.Client().Clan(action, name, id, step, [&](bool ok, const std::string&) { result = ok; });
        EXPECT_TRUE(device.StepUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    };
    load(founder);
    ASSERT_TRUE(community && community->players);
    ASSERT_EQ(community->players->size(), 1u);
    EXPECT_EQ(community->players->front().username, "Founder");
    // Having no clan may show as an absent clan or as one without a positive id, so both are
    // accepted.
    EXPECT_FALSE(community->clan && community->clan->id > 0);

    EXPECT_FALSE(clan(founder, "create", "x", 0, 0));
    EXPECT_EQ(founder.Client().Status(), "Klan adi 3-24 harf/rakam olmali.");
    ASSERT_TRUE(clan(founder, "create", "Kuzey Yildizi", 0, 0)) << founder.Client().Status();
    load(founder);
    ASSERT_TRUE(community->clan);
    const int clanId = community->clan->id;
    EXPECT_EQ(community->clan->name, "Kuzey Yildizi");
    // Step 10 needs ten clan points and each member's win adds one, so the claim is refused now
    // and accepted after ten wins.
    EXPECT_FALSE(clan(founder, "claim", "", 0, 10));
    EXPECT_EQ(founder.Client().Status(), "Klan puani yetersiz.");
    for (int i = 0; i < 10; ++i) WinALevel(founder);
    // Read after the wins, so the difference of 25 is the chest alone and not the diamonds the
    // wins brought.
    const int before = MendrelEconomy::Diamonds();
    ASSERT_TRUE(clan(founder, "claim", "", 0, 10)) << founder.Client().Status();
    EXPECT_EQ(MendrelEconomy::Diamonds(), before + 25);
    EXPECT_FALSE(clan(founder, "claim", "", 0, 10));
    EXPECT_EQ(founder.Client().Status(), "Bu sandik zaten alindi.");
    founder.Close();

    Device& joiner = Registered("Joiner");
    load(joiner);
    ASSERT_TRUE(community->clans);
    ASSERT_EQ(community->clans->size(), 1u);
    EXPECT_EQ(community->clans->front().members, 1);
    // The ranking orders by level: the founder leads.
    ASSERT_EQ(community->players->size(), 2u);
    // Ten wins put the founder at level 11, while the joiner is still at level 1.
    EXPECT_EQ(community->players->front().username, "Founder");
    ASSERT_TRUE(clan(joiner, "join", "", clanId, 0)) << joiner.Client().Status();
    load(joiner);
    ASSERT_TRUE(community->members);
    EXPECT_EQ(community->members->size(), 2u);
    // The founder's ten points remain and the joiner adds none, so the step is reached and the
    // refusal below can only be about the joiner's own share.
    EXPECT_EQ(community->score, 10);
    // Claiming needs a contribution of one's own.
    EXPECT_FALSE(clan(joiner, "claim", "", 0, 10));
    EXPECT_EQ(joiner.Client().Status(), "Odul almak icin en az 1 bolumle katki yap.");
    ASSERT_TRUE(clan(joiner, "leave", "", 0, 0));
    load(joiner);
    EXPECT_FALSE(community->clan && community->clan->id > 0);
}

TEST_F(AccountOnlineTest, TheReleaseCheckReadsThePublishedManifest) {
    Device& device = NewDevice("phone");
    device.Start(true);
    auto release = ReleaseClient::Current();
    // The test has not asked for a check itself; it waits for the one begun when the device
    // started.
    ASSERT_TRUE(device.StepUntil([&] { return !release->IsChecking(); }));
    // The server publishes the running build's version until another is published.
    EXPECT_EQ(release->Status(), "En yeni surum kurulu: " + std::string(Platform::VersionText()));
    EXPECT_FALSE(release->Available());

    // The verb's exit code is the result: zero means published. The running client learns of the
    // new version only through its next check.
    ASSERT_EQ(server->RunVerb(
                  {"publish-release", "--version", "99.1.0", "--apk-url",
                                             "https://127.0.0.1/mendrel-match/releases/mendrel-99.1.0.apk"}),
              0);
    release->Check();
    ASSERT_TRUE(device.StepUntil([&] { return !release->IsChecking(); }));
    EXPECT_TRUE(release->Available());
    EXPECT_EQ(release->Status(), "Yeni surum: 99.1.0");

    // The server refuses to publish what the game would not offer; the offer stays.
    EXPECT_NE(server->RunVerb({"publish-release", "--version", "99.2.0", "--apk-url",
                               "http://127.0.0.1/mendrel-match/releases/mendrel-99.2.0.apk"}),
              0);
    release->Check();
    ASSERT_TRUE(device.StepUntil([&] { return !release->IsChecking(); }));
    EXPECT_EQ(release->Status(), "Yeni surum: 99.1.0");

    server->Stop();
    // A failed check changes the status text but does not clear the offer.
    release->Check();
    ASSERT_TRUE(device.StepUntil([&] { return !release->IsChecking(); }));
    EXPECT_EQ(release->Status(), "Surum kontrolu icin baglanti gerekli. Kurulu: " + std::string(Platform::VersionText()));
    EXPECT_TRUE(release->Available());  // what an earlier check found stays offered
}

TEST_F(AccountOnlineTest, OnlyAnAdminAccountCarriesTheAdminRole) {
    // The admin account is made by a server command and not through registration, so the device
    // signs in to it below.
    ASSERT_EQ(server->RunVerb({"add-admin", "Keeper"}, "keeper password 1\n"), 0);
    Device& device = NewDevice("desk");
    device.Start();
    ASSERT_TRUE(device.Authenticate("Keeper", "keeper password 1", false)) << device.Client().Status();
    EXPECT_EQ(Profile().role, "admin");
    device.Client().Logout();
    ASSERT_TRUE(device.Settle());
    // Registering from the game gives the player role, even on a device where an admin was signed
    // in just before.
    ASSERT_TRUE(device.Authenticate("Player1", "a long password", true));
    EXPECT_EQ(Profile().role, "player");
}

}  // namespace
}  // namespace Match3::Data
