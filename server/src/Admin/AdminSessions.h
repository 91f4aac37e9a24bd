// Sign-ins of the admin page: a random session id lives only in the browser's cookie, the database
// keeps its SHA-256 with the account, the form token (CSRF) and a fixed end 8 hours after sign-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Storage/Database.h"

namespace Match3::Server {

struct AdminSession {
    std::int64_t accountId = 0;
    std::string username;
    // Every form of the session carries this value; a POST without it is refused.
    std::string csrf;
};

class AdminSessions {
public:
    AdminSessions() = delete;

    static constexpr std::int64_t LifetimeSeconds = 8 * 3600;

    struct Issued {
        std::string id;
        std::string csrf;
    };
    // A new session for the account; expired sessions of every account are dropped on the way.
    static Issued Create(DbConnection& db, std::int64_t accountId, std::int64_t now);
    // The live session of the id, only while its account still has the role "admin".
    static std::optional<AdminSession> Find(DbConnection& db, const std::string& id, std::int64_t now);
    static void End(DbConnection& db, const std::string& id);
    static std::int64_t EndAll(DbConnection& db, std::int64_t accountId);

    // Compares two secrets in time that does not depend on where they differ; an empty one never matches.
    static bool SameSecret(const std::string& expected, const std::string& given);
};

}  // namespace Match3::Server
