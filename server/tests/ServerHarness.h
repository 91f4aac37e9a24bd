// Test harness of the server: a fresh database per test (a SQLite file in a temporary folder, or a new
// database on the PostgreSQL cluster named by MENDREL_TEST_PG_URL), the server running in-process
// over HTTPS with a clock the test moves, spawned server processes, and an HTTPS client that checks
// the status discipline on every reply.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "Game/Account.h"
#include "Http/HttpServer.h"
#include "Storage/Database.h"

namespace Match3::Server::Testing {

enum class Backend { Sqlite, Postgres };
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// A clock that tests move; safe to read from the server's threads.
class TestClock final : public Platform::UtcClock {
public:
    explicit TestClock(std::int64_t now) : _now(now) {}
    std::int64_t UnixSeconds() const override { return _now.load(); }
    void Advance(std::int64_t seconds) { _now += seconds; }

private:
    std::atomic<std::int64_t> _now;
};

// A temporary folder removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// One empty database for one test. For PostgreSQL, GTEST_SKIP when no cluster is given.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend, const std::filesystem::path& dir);
    ~TestDatabase();
    bool available() const { return !_target.empty(); }
    const std::string& target() const { return _target; }
    std::unique_ptr<DbConnection> Connect() const;
    static std::string PostgresUrl();

private:
    Backend _backend;
    std::string _target;
    std::string _adminUrl;
    std::string _name;
};

struct Reply {
    int status = 0;
    nlohmann::json body;
    httplib::Headers headers;
    std::string Error() const { return body.is_object() ? body.value("error", std::string()) : std::string(); }
    nlohmann::json Profile() const { return body.is_object() ? body.value("profile", nlohmann::json()) : nlohmann::json(); }
};

// HTTPS client trusting exactly the given authority. Every reply is checked: a 2xx carries JSON and no
// `error`, every 4xx and 5xx carries JSON with a non-empty `error`.
class Client {
public:
    Client(int port, const std::string& caFile);
    Reply Get(const std::string& route, const std::string& token = "");
    Reply Post(const std::string& route, const nlohmann::json& body, const std::string& token = "");
    Reply PostRaw(const std::string& route, const std::string& body, const std::string& token = "");
    Reply Raw(const std::string& method, const std::string& path, const std::string& body = "",
              const httplib::Headers& extra = {});
    // Registers a new account and returns its token.
    std::string Register(const std::string& name, const std::string& password = "correct horse");
    Reply Action(const std::string& token, const std::string& action, const std::string& sku, const std::string& id);
    // As Action, but a lost connection is an empty result instead of a test failure.
    std::optional<Reply> TryAction(const std::string& token, const std::string& action, const std::string& sku,
                                   const std::string& id);

private:
    Reply Send(const std::string& method, const std::string& path, const std::string& body,
               const httplib::Headers& headers);
    std::optional<Reply> TrySend(const std::string& method, const std::string& path, const std::string& body,
                                 const httplib::Headers& headers);
    httplib::SSLClient _client;
};

// A random action id.
std::string NewId();

// An attempt as "start" opened it.
struct OpenedAttempt {
    std::uint64_t seed = 0;
    int level = 0;
};
OpenedAttempt StartAttempt(Client& client, const std::string& token);
// A "win" with its move list.
Reply SendWin(Client& client, const std::string& token, const std::string& moves, const std::string& id = NewId());
// Starts an attempt, wins it with the plain winning player (the continues it needs bought first) and
// sends the win; `continues` tells how many were bought.
Reply PlayGenuineWin(Client& client, const std::string& token, int streak, int* continues = nullptr);

// The server in this process, on a free port, over HTTPS with a local authority.
class RunningServer {
public:
    RunningServer(const std::filesystem::path& dataDir, const std::string& database,
                  std::shared_ptr<TestClock> clock, ThrottleLimits limits = Lenient(),
                  const std::function<void(ServerConfig&)>& adjust = {});
    ~RunningServer();
    int port() const { return _port; }
    const std::string& caFile() const { return _server->caFile(); }
    std::unique_ptr<Client> NewClient() const { return std::make_unique<Client>(_port, caFile()); }
    ServerContext& context() { return _server->context(); }
    static ThrottleLimits Lenient();

private:
    std::unique_ptr<HttpServer> _server;
    std::thread _thread;
    int _port = 0;
};

// A mendrel-server process; killed at the end if still running.
class ServerProcess {
public:
    // Starts the binary and waits for its ready line; `fileSizeLimit` > 0 caps the size of every file
    // it writes (a full disk); `rateLimit` is its --rate-limit (0: none).
    ServerProcess(const std::filesystem::path& dataDir, const std::string& database, long fileSizeLimit = 0,
                  int rateLimit = 0);
    ~ServerProcess();
    int port() const { return _port; }
    void Kill();
    std::string Log() const;

private:
    int _pid = -1;
    int _port = 0;
    std::filesystem::path _logFile;
};

// A migrated database with one account (the given diamonds) and a live token for it; returns the token.
std::string SeedAccount(const std::string& database, const std::string& username, int diamonds);

// Account state written straight into the database, for tests that need a given balance or counters.
void Store(DbConnection& db, const std::string& username, const std::function<void(Account&)>& change);
Account Read(DbConnection& db, const std::string& username);

}  // namespace Match3::Server::Testing
