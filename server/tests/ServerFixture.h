// A test fixture per database backend: an empty database, the server in-process on it, a client.
#pragma once

#include "ServerHarness.h"

namespace Match3::Server::Testing {

class ServerTest : public ::testing::TestWithParam<Backend> {
public:
    // 2026-01-01T00:00:00Z.
    static constexpr std::int64_t Start = 1767225600;

protected:
    // The order matters: the server needs the database's target, and the client needs the server's
    // port. GTEST_SKIP returns from here, so a skipped test has null server, client and db.
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam(), dir.path());
        if (!database->available())
            GTEST_SKIP() << "PostgreSQL cases need MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
        // Limits and Adjust are called from SetUp rather than a constructor, so the overrides of a
        // derived fixture take effect.
        server = std::make_unique<RunningServer>(dir.path() / "data", database->target(), clock, Limits(),
                                                 [this](ServerConfig& config) { Adjust(config); });
        client = server->NewClient();
        db = database->Connect();
    }
    // Users go before what they use: connections and the server end before the database is
    // dropped. Resetting pointers left null by a skip does nothing.
    void TearDown() override {
        db.reset();
        client.reset();
        server.reset();
        database.reset();
    }
    virtual ThrottleLimits Limits() const { return RunningServer::Lenient(); }
    virtual void Adjust(ServerConfig&) const {}

    TempDir dir;
    // Shared with the server through its config, so a test that moves this clock moves the
    // server's time.
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>(Start);
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<RunningServer> server;
    std::unique_ptr<Client> client;
    std::unique_ptr<DbConnection> db;
};

#define MENDREL_BACKENDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName)

}  // namespace Match3::Server::Testing
