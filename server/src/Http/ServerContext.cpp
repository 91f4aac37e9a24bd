// Settings defaults and the shared state of the handlers.
#include "Http/ServerContext.h"

namespace Match3::Server {

// Fills in settings that were left empty and builds the state the handlers share. The constructor
// settles the clock first, opens the database from the finished settings, and derives the
// limiter's shared count from the database's target, so these members must stay declared in that
// order. ClientAddress picks the address for one request.
std::string ServerConfig::DatabaseText() const {
    if (!database.empty()) return database;
    return (dataDir / "mendrel.db").string();
}

std::string ServerConfig::PublicHost() const {
    if (!publicHost.empty()) return publicHost;
    if (listen == "0.0.0.0" || listen == "::" || listen.empty()) return "127.0.0.1";
    return listen;
}

namespace {
ServerConfig WithClock(ServerConfig config) {
    if (!config.clock) config.clock = std::make_shared<Platform::SystemUtcClock>();
    return config;
}

// The request limit is counted with every other process on the database, where it can be shared.
std::unique_ptr<RequestCounts> SharedCounts(const DbTarget& database) {
    const auto target = RequestCounts::For(database);
    return target ? std::make_unique<RequestCounts>(*target) : nullptr;
}
}  // namespace

ServerContext::ServerContext(ServerConfig config)
    : _config(WithClock(std::move(config))),
      _database(DbTarget::Parse(_config.DatabaseText()), _config.connections),
      _limiter(_config.limits.requestsPerSecond, SharedCounts(_database.target())) {}

std::string ServerContext::ClientAddress(const std::string& peer, const std::string& forwardedFor) const {
    const bool fromLoopback = peer == "127.0.0.1" || peer == "::1" || peer == "::ffff:127.0.0.1";
    if (!_config.trustProxy || !fromLoopback || forwardedFor.empty()) return peer;
    std::string last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
    const auto first = last.find_first_not_of(' ');
    if (first == std::string::npos) return peer;
    last = last.substr(first, last.find_last_not_of(' ') - first + 1);
    return last.size() <= 64 ? last : peer;
}

}  // namespace Match3::Server
