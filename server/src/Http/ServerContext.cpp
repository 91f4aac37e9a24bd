// Settings defaults and the shared state of the handlers.
#include "Http/ServerContext.h"

namespace Match3::Server {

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
}  // namespace

ServerContext::ServerContext(ServerConfig config)
    : _config(WithClock(std::move(config))),
      _database(DbTarget::Parse(_config.DatabaseText())),
      _limiter(_config.limits.requestsPerSecond) {}

}  // namespace Match3::Server
