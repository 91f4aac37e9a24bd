// The release check: version order, which manifests may be offered, the status texts of each
// outcome, the focus re-check at most every 15 minutes, and Download opening only the game's package.
#include <gtest/gtest.h>

#include <fstream>

#include "Support/AccountFixture.h"
#include "Data/ReleaseClient.h"
#include "Platform/System/Version.h"

namespace Match3::Data {
namespace {

using Testing::CannedReply;

// Checks how the client decides whether a newer release exists and what it tells the player. Two
// static rules, version order and acceptable manifests, are tested with tables; the rest runs the
// real client in an engine against a local server with canned replies. Booting starts the first
// check, the engine is stepped until the reply is handled, and then the status text and the latest
// release are compared. The client keeps its last valid release between checks, so the order of
// replies within a test matters.
TEST(ReleaseClientIsNewer, ComparesNumericallyWithMissingPartsLowest) {
    struct Case {
        const char* remote;
        const char* local;
        bool newer;
    };
    // Parts are compared as numbers, so 1.10 is newer than 1.9. A missing part ranks below 0,
    // which makes 1.2.0 newer than 1.2. Two to four parts are accepted; a single part, a fifth
    // one, an empty part, a sign, a space or a letter gives false, whichever side it is on.
    const Case cases[] = {
        {"1.10", "1.9", true},     {"1.9", "1.10", false},   {"1.2", "1.2.0", false}, {"1.2.0", "1.2", true},
        {"2", "1.0", false},       {"1.0", "1.0", false},    {"1.0.0.1", "1.0.0", true}, {"1.0.0.0.1", "1.0", false},
        {"1.a", "1.0", false},     {"1..2", "1.0", false},   {"1.2.", "1.0", false},  {"-1.2", "1.0", false},
        {"0.2", "0.1.9", true},    {"1.0", "bad", false},    {"", "1.0", false},      {"1. 2", "1.0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReleaseClient::IsNewer(c.remote, c.local), c.newer) << c.remote << " vs " << c.local;
    }
}

TEST(ReleaseClientAcceptable, OnlyAnHttpsApkOnTheGamesHost) {
    struct Case {
        const char* version;
        const char* url;
        bool ok;
    };
    // Scheme, host, path ending and version must all pass. Host and ending ignore case and the
    // port is not compared. The host must match as a whole, so a longer name that begins with it
    // fails. The version "9" fails for having a single part, although its address is fine.
    const Case cases[] = {
        {"9.0", "https://localhost:8443/mendrel-match/releases/m-9.0.apk", true},
        {"9.0", "https://LOCALHOST/mendrel-match/releases/m.APK", true},
        {"9.0", "http://localhost/mendrel-match/releases/m.apk", false},
        {"9.0", "https://elsewhere.example/m.apk", false},
        {"9.0", "https://localhost.example/m.apk", false},
        {"9.0", "https://localhost@elsewhere.example/m.apk", false},  // the host after the user part
        {"9.0", "https://localhost/m.zip", false},
        {"9.0", "https://localhost/m.apk?x=1.zip", true},  // the query is not part of the path
        {"9.0", "/mendrel-match/releases/m.apk", false},
        {"9", "https://localhost/m.apk", false},
        {"9.0", "", false},
    };
    for (const auto& c : cases) {
        ReleaseInfo info;
        info.version = c.version;
        info.apkUrl = c.url;
        EXPECT_EQ(ReleaseClient::Acceptable(info, "localhost"), c.ok) << c.version << " " << c.url;
    }
}

class ReleaseClientTest : public Testing::AccountFixture {
protected:
    // The base SetUp has to run first, because it provides the server whose address is used here.
    void SetUp() override {
        AccountFixture::SetUp();
        // The manifest's host must be the server's; the loopback server is reached as 127.0.0.1.
        apkBase = server->Base() + "/mendrel-match/releases/";
    }

    // The hook must be registered before Boot, which runs it and so creates the client. The first
    // check is already under way on return, so a test sets its server and reply beforehand.
    std::shared_ptr<ReleaseClient> BootRelease() {
        engine.AddStartupHook([](Platform::Engine& e) { ReleaseClient::Boot(e); });
        engine.Boot("MainScene");
        return ReleaseClient::Current();
    }
    // Steps the engine until no check is running. It also succeeds when none was started, which
    // the focus test relies on.
    bool Checked(const std::shared_ptr<ReleaseClient>& client) {
        return StepUntil([&] { return !client->IsChecking(); });
    }
    // The values are inserted without escaping, so they must not contain quotes or backslashes.
    std::string Manifest(const std::string& version, const std::string& url) {
        return "{\"version\":\"" + version + "\",\"apkUrl\":\"" + url + "\",\"notes\":\"n\",\"versionCode\":3}";
    }
    std::string Installed() { return std::string(Platform::VersionText()); }

    std::string apkBase;
};

TEST_F(ReleaseClientTest, EachManifestOutcomeGivesItsStatusAndOnlyValidOnesAreKept) {
    server->On("release", CannedReply{200, Manifest("99.0", apkBase + "m-99.apk")});
    auto client = BootRelease();
    EXPECT_EQ(client->Status(), ReleaseClient::Checking);
    ASSERT_TRUE(Checked(client));
    EXPECT_TRUE(client->Available());
    EXPECT_EQ(client->Status(), "Yeni surum: 99.0");
    // The target is matched only up to "t=", as the value after it is not fixed by the test.
    ASSERT_NE(server->Requests("release").front().target.find("/mendrel-match/release.json?t="), std::string::npos);

    struct Case {
        const char* name;
        CannedReply reply;
        std::string status;
    };
    // One client goes through the cases in order. The rejected manifests still show 99.0 from the
    // first check, so the row with the installed version has to stay last: it is valid and
    // replaces 99.0 as the latest release. The oversized body is exactly one byte above the cap.
    const std::vector<Case> cases = {
        // An invalid manifest is ignored: the newer one found before stays offered.
        {"plain http", {200, Manifest("100.0", "http://127.0.0.1/m.apk")}, "Yeni surum: 99.0"},
        {"other extension", {200, Manifest("100.0", apkBase + "m.zip")}, "Yeni surum: 99.0"},
        {"malformed body", {200, "{\"version\":"}, ReleaseClient::Unreadable},
        {"wrong member type", {200, "{\"version\":1.5}"}, ReleaseClient::Unreadable},
        {"larger than the cap", {200, std::string(ReleaseClient::MaxManifestBytes + 1, ' ')}, ReleaseClient::Unreadable},
        {"server error", {500, ""}, "Surum kontrolu icin baglanti gerekli. Kurulu: " + Installed()},
        {"same version", {200, Manifest(Installed(), apkBase + "same.apk")}, "En yeni surum kurulu: " + Installed()},
    };
    for (const auto& c : cases) {
        server->On("release", c.reply);
        // An explicit check is not held back by the 15 minute limit, which applies to regained
        // focus.
        client->Check();
        ASSERT_TRUE(Checked(client)) << c.name;
        EXPECT_EQ(client->Status(), c.status) << c.name;
    }
    // The latest release is kept even when it is not newer; only the offer disappears.
    EXPECT_FALSE(client->Available());
    EXPECT_EQ(client->Latest()->version, Installed());
}

TEST_F(ReleaseClientTest, UnreachableServerNamesTheInstalledVersion) {
    // Nothing listens on this port, so the connection fails. The player sees the same text as for
    // a server error, and no release is known afterwards.
    UseServer("https://127.0.0.1:" + std::to_string(Testing::UnusedLoopbackPort()));
    auto client = BootRelease();
    ASSERT_TRUE(Checked(client));
    EXPECT_EQ(client->Status(), "Surum kontrolu icin baglanti gerekli. Kurulu: " + Installed());
    EXPECT_FALSE(client->Latest());
}

TEST_F(ReleaseClientTest, RegainingFocusChecksAgainAtMostEveryFifteenMinutes) {
    server->On("release", CannedReply{200, Manifest(Installed(), apkBase + "m.apk")});
    auto client = BootRelease();
    ASSERT_TRUE(Checked(client));
    // The focus change is taken up by a step of the engine. Waiting afterwards lets a check that
    // it started finish before requests are counted.
    const auto focus = [&] {
        engine.GetInput().FocusGained();
        engine.Step(Platform::FixedStep);
        return Checked(client);
    };
    ASSERT_TRUE(focus());
    ASSERT_TRUE(focus());
    // The single request is the one from booting; both returns came too soon after it to send
    // another.
    EXPECT_EQ(server->Requests("release").size(), 1u);
    // 900 s of real time later (the engine's unscaled clock), the next return checks again.
    for (int i = 0; i < 900; ++i) engine.Step(1.0f);
    ASSERT_TRUE(focus());
    EXPECT_EQ(server->Requests("release").size(), 2u);
}

TEST_F(ReleaseClientTest, DownloadOpensTheOfferedPackageOrChecks) {
    const std::filesystem::path opened = dir / "opened.txt";
    const std::filesystem::path opener = dir / "opener.sh";
    {
        // The inner block closes the script before it is run, since Linux refuses to execute a
        // file that is still open for writing. The script stands in for the browser and stores its
        // first argument; printf adds no newline, so the file holds exactly the address.
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    UseServer("https://127.0.0.1:" + std::to_string(Testing::UnusedLoopbackPort()));
    auto client = BootRelease();
    client->SetBrowser(Platform::Browser(opener.string()));
    ASSERT_TRUE(Checked(client));
    client->Download();  // nothing known: a new check instead
    EXPECT_TRUE(client->IsChecking());
    ASSERT_TRUE(Checked(client));

    // The client uses the new address from its next check on, without being booted again.
    UseServer(server->Base());
    server->On("release", CannedReply{200, Manifest("99.1", apkBase + "m-99.1.apk")});
    client->Check();
    ASSERT_TRUE(Checked(client));
    client->Download();
    // The opener is a separate process, so its result may come later. The size is checked too,
    // because the shell creates the file before printf writes into it.
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(opened) && std::filesystem::file_size(opened) > 0; }));
    std::ifstream in(opened);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), apkBase + "m-99.1.apk");
}

}  // namespace
}  // namespace Match3::Data
