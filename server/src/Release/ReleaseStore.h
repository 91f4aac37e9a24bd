// The release manifest the game checks for updates: validated as the game validates it, published
// by the command line or the admin page, and always present (a default one is published at start).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Storage/Database.h"

namespace Match3::Server {

struct ReleaseInfo {
    std::string version;
    std::string apkUrl;
    std::string notes;
    std::int64_t versionCode = 0;
};

nlohmann::json ReleaseJson(const ReleaseInfo& release);

class ReleaseStore {
public:
    ReleaseStore() = delete;

    static constexpr const char* PackagePath = "/mendrel-match/releases/";

    // Empty when the game would accept the manifest from `publicHost`; else why not (English, for the
    // operator): the version has 2-4 numeric parts, the package is https on that host, under the
    // releases path, ending in ".apk" in any case.
    static std::optional<std::string> Problem(const ReleaseInfo& release, const std::string& publicHost);
    // Validates, stores the manifest as the newest and audits who published it (0: the command line).
    // Throws std::invalid_argument with the problem when it is not valid.
    static void Publish(DbConnection& db, const ReleaseInfo& release, const std::string& publicHost,
                        std::int64_t actorId, std::int64_t now);
    static std::optional<ReleaseInfo> Latest(DbConnection& db);
    // Publishes the running build's own version when nothing was published yet.
    static void EnsureOne(DbConnection& db, const std::string& publicHost, int port, std::int64_t now);
};

}  // namespace Match3::Server
