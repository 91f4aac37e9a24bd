// Faults: a server killed mid-stream, two server processes on one PostgreSQL database, a full disk and
// a database that turns read-only. Nothing committed is lost, nothing is applied twice, and a failed
// request is a 5xx that left nothing behind.
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

#include "Release/ReleaseStore.h"
#include "ServerFixture.h"
#include "Tls/LocalAuthority.h"

namespace Match3::Server::Testing {
namespace {

// Each case runs once per backend through GetParam. The fixture holds only what has to outlive a
// server process (the folder, the database and the authority's file), while the test itself starts
// and kills the servers.
class ProcessFaultTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam(), dir.path());
        // GTEST_SKIP returns from SetUp, so no authority is made and the test body does not run.
        // TearDown still does.
        if (!database->available())
            GTEST_SKIP() << "PostgreSQL cases need MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
        // Made in the data folder that every server of the test is started with, so one authority
        // file lets the client verify the first server and the restarted one.
        ca = LocalAuthority::Ensure(data).caFile.string();
    }
    void TearDown() override { database.reset(); }

    TempDir dir;
    // Has to stay declared after dir, because its initialiser reads dir.path().
    std::filesystem::path data = dir.path() / "data";
    std::unique_ptr<TestDatabase> database;
    std::string ca;
};

TEST_P(ProcessFaultTest, AKilledServerLosesNoCommittedActionAndAppliesNoneTwice) {
    const std::string token = SeedAccount(database->target(), "Deniz42", 100000);
    std::vector<std::string> acknowledged;
    std::atomic<std::size_t> acknowledgedCount{0};
    std::string inFlight;
    {
        ServerProcess server(data, database->target());
        Client client(server.port(), ca);
        std::atomic<bool> killed{false};
        std::thread stream([&] {
            while (true) {
                const std::string id = NewId();
                inFlight = id;
                const auto reply = client.TryAction(token, "buy", "rocket", id);
                if (!reply) return;
                if (reply->status != 200) {
                    ADD_FAILURE() << "status " << reply->status;
                    return;
                }
                acknowledged.push_back(id);
                acknowledgedCount = acknowledged.size();
                inFlight.clear();
                if (killed) return;
            }
        });
        // Kill mid-stream once a few actions are through; a busy machine syncs slowly, so wait on
        // the count (bounded) rather than on a fixed time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acknowledgedCount < 8 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server.Kill();
        killed = true;
        stream.join();
    }
    ASSERT_GT(acknowledged.size(), 5u);

    ServerProcess restarted(data, database->target());
    Client client(restarted.port(), ca);
    auto db = database->Connect();
    const Account afterKill = Read(*db, "Deniz42");
    // Every acknowledged action survived; the one in flight at the kill may or may not have committed.
    EXPECT_GE(afterKill.inventory.rocket, static_cast<int>(acknowledged.size()));
    EXPECT_LE(afterKill.inventory.rocket, static_cast<int>(acknowledged.size()) + 1);
    EXPECT_EQ(afterKill.diamonds, 100000 - 10 * afterKill.inventory.rocket);

    for (const auto& id : acknowledged) EXPECT_EQ(client.Action(token, "buy", "rocket", id).status, 200);
    if (!inFlight.empty()) {
        EXPECT_EQ(client.Action(token, "buy", "rocket", inFlight).status, 200);
    }
    const Account settled = Read(*db, "Deniz42");
    const int expected = static_cast<int>(acknowledged.size()) + (inFlight.empty() ? 0 : 1);
    EXPECT_EQ(settled.inventory.rocket, expected);
    EXPECT_EQ(settled.diamonds, 100000 - 10 * expected);
}

MENDREL_BACKENDS(ProcessFaultTest);

// Several processes share one PostgreSQL database (SQLite is one process's file).
TEST(TwoProcessesTest, TwoProcessesOnOneDatabaseStillApplyOnceAndNeverGoNegative) {
    TempDir dir;
    const auto data = dir.path() / "data";
    TestDatabase database(Backend::Postgres, dir.path());
    if (!database.available()) GTEST_SKIP() << "needs MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
    const std::string ca = LocalAuthority::Ensure(data).caFile.string();
    const std::string token = SeedAccount(database.target(), "Deniz42", 100);
    // Both processes use the same data folder, so the one authority file verifies either. Each
    // picks its own free port.
    ServerProcess first(data, database.target());
    ServerProcess second(data, database.target());
    const int ports[] = {first.port(), second.port()};

    const std::string id = NewId();
    std::vector<std::future<Reply>> copies;
    for (int i = 0; i < 32; ++i) {
        // Even copies go to the first process and odd ones to the second, 16 each, all with the
        // same id. Each task builds its own Client and so its own connection; i is captured by
        // value because the loop goes on changing it.
        copies.push_back(std::async(std::launch::async, [&, i] { return Client(ports[i % 2], ca).Action(token, "buy", "orb", id); }));
    }
    // All 32 copies must report success, though only one of them may buy. get() also waits, so
    // nothing is still running when the database is read.
    for (auto& copy : copies) EXPECT_EQ(copy.get().status, 200);
    auto db = database.Connect();
    // One orb costs 35, so 100 becomes 65. A second purchase would leave 30.
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 65);
    EXPECT_EQ(Read(*db, "Deniz42").inventory.orb, 1);

    std::vector<std::future<Reply>> spends;
    for (int i = 0; i < 32; ++i) {
        // Each task takes a new id, so these are 32 separate purchases competing for one balance.
        spends.push_back(std::async(std::launch::async, [&, i] { return Client(ports[i % 2], ca).Action(token, "buy", "lightning", NewId()); }));
    }
    int applied = 0;
    for (auto& spend : spends) {
        const Reply reply = spend.get();
        // 409 is the accepted refusal once the balance is too low; any other status fails the
        // test.
        EXPECT_TRUE(reply.status == 200 || reply.status == 409) << reply.status;
        applied += reply.status == 200;
    }
    EXPECT_EQ(applied, 4);  // 65 diamonds buy four at 15
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 5);
}

// A disk that fills up: every file the server writes is capped, so the log of the database grows
// into the limit after a few actions.
TEST(FullDiskTest, AFullDiskGivesServerErrorsAndHalfAppliesNothing) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const std::string ca = LocalAuthority::Ensure(data).caFile.string();
    const std::string file = (dir.path() / "full.db").string();
    // Seeding happens in the test's own process, which has no cap on file size, before the limited
    // server starts.
    const std::string token = SeedAccount(file, "Deniz42", 100000);
    {
        auto db = OpenConnection(DbTarget::Parse(file));
        ReleaseStore::EnsureOne(*db, "127.0.0.1", 1, 0);
    }
    std::vector<std::string> acknowledged;
    std::string failed;
    {
        // Caps each file the server writes at 65536 bytes.
        ServerProcess server(data, file, 64 * 1024);
        Client client(server.port(), ca);
        // Stops at the first refusal. Even 300 purchases cost only 3000 of the 100000 diamonds, so
        // a refusal cannot come from an empty balance.
        for (int i = 0; i < 300 && failed.empty(); ++i) {
            const std::string id = NewId();
            const Reply reply = client.Action(token, "buy", "rocket", id);
            if (reply.status == 200) {
                acknowledged.push_back(id);
            } else {
                EXPECT_GE(reply.status, 500) << reply.body.dump();
                failed = id;
            }
        }
    }
    ASSERT_FALSE(failed.empty()) << "the disk never filled";
    // The same file without the cap stands for a disk that has room again.
    ServerProcess restarted(data, file);
    Client client(restarted.port(), ca);
    auto db = OpenConnection(DbTarget::Parse(file));
    // An exact count, unlike after a kill: the refused purchase was answered, so it must have left
    // no rocket behind.
    EXPECT_EQ(Read(*db, "Deniz42").inventory.rocket, static_cast<int>(acknowledged.size()));
    // The refused id must not be remembered as done. The first send buys the rocket and the second
    // is only a repeat, so the total grows by one.
    EXPECT_EQ(client.Action(token, "buy", "rocket", failed).status, 200);
    EXPECT_EQ(client.Action(token, "buy", "rocket", failed).status, 200);
    const Account after = Read(*db, "Deniz42");
    EXPECT_EQ(after.inventory.rocket, static_cast<int>(acknowledged.size()) + 1);
    EXPECT_EQ(after.diamonds, 100000 - 10 * after.inventory.rocket);
}

// A database that turns read-only under a running server (PostgreSQL: its sessions are cut and new ones
// may only read) answers 5xx, keeps nothing of the refused action, and recovers when writable again.
TEST(ReadOnlyDatabaseTest, AReadOnlyDatabaseGivesServerErrorsAndRecovers) {
    TempDir dir;
    TestDatabase database(Backend::Postgres, dir.path());
    if (!database.available()) GTEST_SKIP() << "needs MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
    auto clock = std::make_shared<TestClock>(ServerTest::Start);
    RunningServer server(dir.path() / "data", database.target(), clock);
    auto client = server.NewClient();
    const std::string token = client->Register("Deniz42");
    ASSERT_EQ(client->Action(token, "buy", "rocket", NewId()).status, 200);

    auto db = database.Connect();
    // TestDatabase does not expose the name it made up, so the database is asked for it.
    const std::string name = db->QueryOne("SELECT current_database()")->Text(0);
    // Connected through the cluster's own URL and not to the test database, so that cutting that
    // database's sessions leaves this connection alive.
    auto admin = OpenConnection(DbTarget::Parse(TestDatabase::PostgresUrl()));
    const auto setReadOnly = [&](bool on) {
        // The new default applies only to sessions opened afterwards, which is why the existing
        // ones are ended next.
        admin->Script("ALTER DATABASE " + name + " SET default_transaction_read_only = " + (on ? "on" : "off"));
        admin->Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1", {name});
    };
    setReadOnly(true);
    const std::string id = NewId();
    // The first try may meet the cut connection and later ones a session that can only read. Each
    // must fail with a 5xx.
    for (int i = 0; i < 3; ++i) {
        const Reply reply = client->Action(token, "buy", "rocket", id);
        EXPECT_GE(reply.status, 500) << reply.body.dump();
    }
    setReadOnly(false);
    // The switch ended the session behind the old db too, so a new connection is needed before
    // reading.
    db = database.Connect();
    EXPECT_EQ(Read(*db, "Deniz42").inventory.rocket, 1);
    // The connection the server had may be gone; its retry reconnects.
    Reply retry = client->Action(token, "buy", "rocket", id);
    if (retry.status >= 500) retry = client->Action(token, "buy", "rocket", id);
    EXPECT_EQ(retry.status, 200);
    // A repeat of the purchase that just succeeded, so the count stays at 2.
    EXPECT_EQ(client->Action(token, "buy", "rocket", id).status, 200);
    EXPECT_EQ(Read(*db, "Deniz42").inventory.rocket, 2);
    // Two rockets at 10 each out of a starting balance of 100.
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 80);
}

// Sessions the database server ended (as a restart ends them) are reopened before use: no request
// fails for them. While the database cannot be reached, requests get 503 and the log one line.
TEST(DatabaseRestartTest, EndedSessionsAreReopenedAndAnOutageIsLoggedOnce) {
    TempDir dir;
    TestDatabase database(Backend::Postgres, dir.path());
    if (!database.available()) GTEST_SKIP() << "needs MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
    const auto data = dir.path() / "data";
    const std::string ca = LocalAuthority::Ensure(data).caFile.string();
    const std::string token = SeedAccount(database.target(), "Deniz42", 100000);
    ServerProcess server(data, database.target());
    const std::string name = database.Connect()->QueryOne("SELECT current_database()")->Text(0);
    auto admin = OpenConnection(DbTarget::Parse(TestDatabase::PostgresUrl()));
    const auto endSessions = [&] {
        admin->Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1", {name});
    };
    // Statuses of `count` requests at once, each on its own connection; half read, half write.
    const auto burst = [&](int count) {
        std::vector<std::future<int>> replies;
        for (int i = 0; i < count; ++i) {
            replies.push_back(std::async(std::launch::async, [&, i] {
                Client client(server.port(), ca);
                return i % 2 == 0 ? client.Get("me", token).status : client.Action(token, "buy", "rocket", NewId()).status;
            }));
        }
        std::map<int, int> statuses;
        for (auto& reply : replies) ++statuses[reply.get()];
        return statuses;
    };
    EXPECT_EQ(burst(16), (std::map<int, int>{{200, 16}}));
    for (int round = 0; round < 2; ++round) {
        endSessions();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(burst(32), (std::map<int, int>{{200, 32}})) << "round " << round;
    }
    // An outage: every session ended and no new one admitted.
    admin->Script("ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    endSessions();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(burst(32), (std::map<int, int>{{503, 32}}));
    admin->Script("ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
    EXPECT_EQ(burst(8), (std::map<int, int>{{200, 8}}));
    const std::string log = server.Log();
    const auto count = [&](const std::string& text) {
        std::size_t found = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("Database unreachable"), 1u) << log;
    EXPECT_EQ(count("Database reachable again"), 1u);
    EXPECT_EQ(count("Storage failure"), 0u);
}

}  // namespace
}  // namespace Match3::Server::Testing
