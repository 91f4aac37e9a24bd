// Slow, silent and greedy clients: a request must arrive whole within the deadline, one address holds
// a bounded share of connections, and a full server closes an idle connection to take a new one.
#include <csignal>
#include <iostream>

#include "RawConnection.h"
#include "ServerFixture.h"

namespace Match3::Server::Testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string Manifest = "GET /mendrel-match/release.json HTTP/1.1\r\nHost: x\r\n\r\n";

class SlowClientTest : public ::testing::Test {
protected:
    void Start(const std::function<void(ServerConfig&)>& adjust) {
        // A write to a connection the server closed must fail, not end the test.
        std::signal(SIGPIPE, SIG_IGN);
        database = std::make_unique<TestDatabase>(Backend::Sqlite, dir.path());
        server = std::make_unique<RunningServer>(dir.path() / "data", database->target(),
                                                 std::make_shared<TestClock>(ServerTest::Start), RunningServer::Lenient(),
                                                 adjust);
    }

    TempDir dir;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<RunningServer> server;
};

TEST_F(SlowClientTest, DrippingConnectionsNeitherBlockOthersNorOutliveTheDeadline) {
    Start([](ServerConfig& config) {
        config.requestSeconds = 3;
        config.threads = 8;
    });
    // Half inside a request over TLS, half inside the TLS handshake over raw TCP; from eight addresses,
    // so no address reaches its share.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        const bool tls = i % 2 == 0;
        auto connection = std::make_unique<RawConnection>(server->port(), tls ? server->caFile() : "",
                                                          "127.0.0." + std::to_string(2 + i % 8));
        ASSERT_TRUE(connection->ok()) << i;
        connection->Send(tls ? std::string("GET /mendrel-match/release.json HTTP/1.1\r\n") : std::string("\x16"));
        slow.push_back(std::move(connection));
    }
    const auto begin = Clock::now();
    const Reply reply = server->NewClient()->Raw("GET", "/mendrel-match/release.json");
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
    EXPECT_EQ(reply.status, 200);
    std::cout << "answered beside 200 slow connections in " << waited.count() << " ms\n";
    // Far below the deadline: the slow connections hold no worker.
    EXPECT_LT(waited, 2s);

    // One more byte every half second does not extend the deadline.
    const auto until = Clock::now() + 5s;
    while (Clock::now() < until) {
        for (std::size_t i = 0; i < slow.size(); ++i) slow[i]->Send(i % 2 == 0 ? "X-A: 1\r\n" : "\x03");
        std::this_thread::sleep_for(500ms);
    }
    int open = 0;
    for (auto& connection : slow) {
        connection->ReadUntilClosed(200ms);
        if (!connection->closed()) ++open;
    }
    EXPECT_EQ(open, 0) << "connections outlived the request deadline";
}

TEST_F(SlowClientTest, OneAddressHoldsABoundedShare) {
    Start([](ServerConfig& config) { config.connectionsPerAddress = 4; });
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(server->port(), "", "127.0.0.20"));
    RawConnection extra(server->port(), "", "127.0.0.20");
    extra.ReadUntilClosed(2s);
    EXPECT_TRUE(extra.closed()) << "a fifth connection from one address was kept";
    for (auto& connection : held) {
        connection->ReadUntilClosed(100ms);
        EXPECT_FALSE(connection->closed());
    }
    EXPECT_EQ(server->NewClient()->Raw("GET", "/mendrel-match/release.json").status, 200);
}

TEST_F(SlowClientTest, AFullServerClosesTheLongestIdleConnectionForANewClient) {
    Start([](ServerConfig& config) { config.maxConnections = 6; });
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 6; ++i) {
        auto connection = std::make_unique<RawConnection>(server->port(), server->caFile());
        ASSERT_TRUE(connection->ok());
        ASSERT_TRUE(connection->Send(Manifest));
        EXPECT_EQ(Statuses(connection->ReadUntilClosed(500ms)), std::vector<int>{200});
        idle.push_back(std::move(connection));
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(server->NewClient()->Raw("GET", "/mendrel-match/release.json").status, 200);
    idle.front()->ReadUntilClosed(1s);
    EXPECT_TRUE(idle.front()->closed()) << "the longest idle connection was kept";
    for (std::size_t i = 1; i < idle.size(); ++i) {
        idle[i]->ReadUntilClosed(50ms);
        EXPECT_FALSE(idle[i]->closed()) << i;
    }
}

}  // namespace
}  // namespace Match3::Server::Testing
