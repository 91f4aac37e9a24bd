// Bad networks between the game and its server: a certificate from another authority in front of the
// real server, and for what a real server cannot produce (5xx, garbage, a reply that trickles in past
// the timeout), a loopback server of the test's own. Each gives the documented status and dialog,
// changes nothing, and no frame waits on the network.
#include <gtest/gtest.h>

#include <atomic>

#include "Online/OnlineFixture.h"
#include "Support/LoopbackHttps.h"

namespace Match3::Data {
namespace {

using Testing::Device;

class BadNetworkTest : public Testing::OnlineFixture {};

TEST_F(BadNetworkTest, ACertificateFromAnotherAuthorityIsNeverTrusted) {
    Device& device = Registered("Careful");
    Testing::TempDir other;
    Testing::TestAuthority stranger(other.Path(), "Another Authority");
    UseServer(server->Address(), stranger.caFile);
    std::optional<bool> result;
    device.Client().Action("daily", "", [&](bool ok) { result = ok; });
    ASSERT_TRUE(device.StepUntil([&] { return !device.dialog->shown.empty(); }));
    EXPECT_EQ(device.dialog->shown.back(), AccountClient::NoConnection);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);
}

TEST_F(BadNetworkTest, FaultyRepliesOpenTheConnectionDialogAndChangeNothing) {
    Device& device = Registered("Steady");
    Testing::TempDir folder;
    Testing::TestAuthority authority(folder.Path());
    std::atomic<int> mode{0};
    Testing::LoopbackHttpsServer faulty(authority);
    faulty.Server().Post("/mendrel-match/api/index.php", [&](const httplib::Request&, httplib::Response& r) {
        switch (mode.load()) {
            case 0: r.status = 500; r.set_content("{\"error\":\"Sunucu hatasi.\"}", "application/json"); break;
            case 1: r.status = 503; r.set_content("<html>Service Unavailable</html>", "text/html"); break;
            case 2: r.status = 200; r.set_content("\x01\x02 not json", "application/json"); break;
            default: r.status = 200; r.set_content(std::string(2u << 20, ' '), "application/json"); break;
        }
    });
    faulty.Start();
    UseServer(faulty.Base(), authority.caFile);
    const std::vector<std::string> expected = {"Sunucu hatasi.", AccountClient::NoConnection, AccountClient::NoConnection,
                                               AccountClient::NoConnection};
    for (int m = 0; m < 4; ++m) {
        mode = m;
        const std::size_t before = device.dialog->shown.size();
        EXPECT_EQ(device.Act("buy", "refill"), std::nullopt) << m;
        ASSERT_EQ(device.dialog->shown.size(), before + 1) << m;
        EXPECT_EQ(device.dialog->shown.back(), expected[static_cast<std::size_t>(m)]) << m;
        EXPECT_TRUE(AccountClient::LoggedIn()) << m;
        EXPECT_EQ(MendrelEconomy::Diamonds(), 100) << m;
    }
}

// A reply that trickles in one byte a second never completes; the request ends after 20 s.
TEST_F(BadNetworkTest, ASlowTrickleTimesOutAfterTwentySecondsWithoutStallingAFrame) {
    Device& device = Registered("Waiting");
    Testing::TempDir folder;
    Testing::TestAuthority authority(folder.Path());
    std::atomic<bool> stop{false};
    Testing::LoopbackHttpsServer slow(authority);
    slow.Server().Post("/mendrel-match/api/index.php", [&](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/json", [&](size_t offset, httplib::DataSink& sink) {
            if (stop || offset > 60) {
                sink.done();
                return true;
            }
            for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sink.write(" ", 1);
            return true;
        });
    });
    slow.Start();
    UseServer(slow.Base(), authority.caFile);
    device.longestFrame = 0.0;
    const auto start = std::chrono::steady_clock::now();
    std::optional<bool> result;
    device.Client().Action("daily", "", [&](bool ok) { result = ok; });
    ASSERT_TRUE(device.StepUntil([&] { return !device.dialog->shown.empty(); }, 40.0));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    EXPECT_GE(elapsed, AccountClient::TimeoutSeconds - 0.5);
    EXPECT_LT(elapsed, AccountClient::TimeoutSeconds + 5.0);
    EXPECT_EQ(device.dialog->shown.back(), AccountClient::NoConnection);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(MendrelEconomy::Diamonds(), 100);
    // A frame that waited for the next byte would take a second.
    EXPECT_LT(device.longestFrame, 0.5);
    std::printf("[ online ] longest frame while the trickle ran: %.2f ms over %.1f s\n", device.longestFrame * 1000.0,
                elapsed);
}

}  // namespace
}  // namespace Match3::Data
