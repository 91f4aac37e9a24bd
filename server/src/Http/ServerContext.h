// What every route handler shares: the settings, the database, the password hasher, the request
// limiter and the clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Accounts/Passwords.h"
#include "Accounts/Throttle.h"
#include "Http/RequestLimiter.h"
#include "Platform/System/UtcClock.h"
#include "Storage/Database.h"

namespace Match3::Server {

struct ServerConfig {
    std::filesystem::path dataDir;
    std::string listen = "127.0.0.1";
    int port = 8443;
    // Both empty: a local authority in dataDir issues a certificate for 127.0.0.1 and localhost.
    std::string certFile;
    std::string keyFile;
    // Empty: dataDir/mendrel.db.
    std::string database;
    // Plain HTTP, only on a loopback address; for tests.
    bool plainHttp = false;
    // The host name players reach the server by; release packages must live there. Empty: the listen
    // address, or 127.0.0.1 when listening on every address.
    std::string publicHost;
    int threads = 64;
    // Behind a reverse proxy on this machine: the client's address is the last X-Forwarded-For entry
    // of requests that come from loopback.
    bool trustProxy = false;
    // Database connections open at once in this process.
    int connections = 16;
    // A request (headers and body) must arrive whole within this many seconds.
    int requestSeconds = 10;
    // Client connections open at once, and from one address (a trusted local proxy is not capped).
    int maxConnections = 1000;
    int connectionsPerAddress = 64;
    // A built browser game served under /mendrel-match/play/; empty: none.
    std::filesystem::path webRoot;
    ThrottleLimits limits;
    // Empty: the system clock. Tests set one of their own.
    std::shared_ptr<Platform::UtcClock> clock;

    std::string DatabaseText() const;
    std::string PublicHost() const;
};

class ServerContext {
public:
    explicit ServerContext(ServerConfig config);

    const ServerConfig& config() const { return _config; }
    Database& database() { return _database; }
    PasswordHasher& hasher() { return _hasher; }
    RequestLimiter& limiter() { return _limiter; }
    std::int64_t Now() const { return _config.clock->UnixSeconds(); }
    // The address throttles count by.
    std::string ClientAddress(const std::string& peer, const std::string& forwardedFor) const;

private:
    ServerConfig _config;
    Database _database;
    PasswordHasher _hasher;
    RequestLimiter _limiter;
};

}  // namespace Match3::Server
