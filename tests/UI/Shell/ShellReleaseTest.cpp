// The settings screen's update check and the home screen's update button, with the real release
// client reading manifests from a loopback server.
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/System/Version.h"
#include "UI/Shell/OnlineShellFixture.h"

namespace Match3::UI {
namespace {

using Testing::CannedReply;

// Drives the update check end to end: a canned manifest is put on the loopback server, booting the
// main scene starts a check in the real release client, and the tests read the home button and the
// settings text that result. The reply has to be registered before Boot, because the client asks
// for it during start-up. A check ends between frames, so the tests wait through Checked before
// they look at the screen.
class ShellReleaseTest : public Testing::OnlineShellFixture {
protected:
    std::string Manifest(const std::string& version) {
        return "{\"version\":\"" + version + "\",\"apkUrl\":\"" + server->Base() +
               "/mendrel-match/releases/m.apk\",\"notes\":\"\",\"versionCode\":1}";
    }
    // Frames are stepped while the check runs, with a 10 second limit so that a stuck request
    // returns false instead of hanging. The two extra steps give the screens frames to pick up the
    // finished result.
    bool Checked() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Data::ReleaseClient::Current()->IsChecking()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Step(2);
        return true;
    }
    std::string Installed() { return std::string(Platform::VersionText()); }
};

TEST_F(ShellReleaseTest, TheLatestBuildIsNamedAndTheButtonChecksAgain) {
    server->On("release", CannedReply{200, Manifest(Installed())});
    Boot("MainScene");
    ASSERT_TRUE(Checked());
    EXPECT_EQ(FindButton("YENI SURUM - GUNCELLE"), nullptr);
    TapButton("AYARLAR");
    EXPECT_EQ(Body(), "Akicilik hedefi: 120 FPS\nEn yeni surum kurulu: " + Installed());
    // Booting has already caused requests, so the tap is measured against this count and not
    // against zero.
    const std::size_t checks = server->Requests("release").size();
    TapButton("GUNCELLE / SURUMU KONTROL ET");
    EXPECT_EQ(Body(), "En yeni surum kurulu: " + Installed());  // the previous outcome while it runs
    ASSERT_TRUE(Checked());
    EXPECT_EQ(server->Requests("release").size(), checks + 1);
}

TEST_F(ShellReleaseTest, ANewerBuildIsOfferedOnHomeAndInTheSettings) {
    const std::filesystem::path opened = dir / "opened.txt";
    const std::filesystem::path opener = dir / "opener.sh";
    {
        // The inner scope closes the stream, so the script is fully written before it is made
        // executable and run.
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    server->On("release", CannedReply{200, Manifest("99.0")});
    Boot("MainScene");
    // The script takes the browser's place and writes the address it is given to opened.txt, where
    // the test can read it.
    Data::ReleaseClient::Current()->SetBrowser(Platform::Browser(opener.string()));
    ASSERT_TRUE(Checked());
    EXPECT_NE(FindButton("YENI SURUM - GUNCELLE"), nullptr);
    TapButton("AYARLAR");
    EXPECT_EQ(Body(), "Akicilik hedefi: 120 FPS\nYeni surum: 99.0");
    const std::size_t checks = server->Requests("release").size();
    TapButton("GUNCELLE / SURUMU KONTROL ET");
    // The download opens; no new check runs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // If nothing is opened within 5 seconds the loop gives up, and the comparison below fails on
    // empty text.
    while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(opened);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), server->Base() + "/mendrel-match/releases/m.apk");
    EXPECT_EQ(server->Requests("release").size(), checks);
}

}  // namespace
}  // namespace Match3::UI
