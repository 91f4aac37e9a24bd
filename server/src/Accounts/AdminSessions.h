// Sign-in sessions of the admin page: a random cookie value (stored as its SHA-256 only) with a CSRF
// value of its own, for 8 hours. A session only holds while its account is still an admin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Storage/Database.h"

namespace Match3::Server {

struct AdminSession {
    std::int64_t accountId = 0;
    std::string csrf;
};

class AdminSessions {
public:
    AdminSessions() = delete;

    static constexpr std::int64_t LifetimeSeconds = 8LL * 3600;

    struct Opened {
        std::string cookie;
        std::string csrf;
    };
    static Opened Open(DbConnection& db, std::int64_t accountId, std::int64_t now);
    // The live session of a cookie whose account is an admin; an expired one is deleted.
    static std::optional<AdminSession> Resolve(DbConnection& db, const std::string& cookie, std::int64_t now);
    static void Close(DbConnection& db, const std::string& cookie);
    // Ends every page session of the account; returns how many.
    static std::int64_t CloseAll(DbConnection& db, std::int64_t accountId);
    // Compares in constant time.
    static bool CsrfMatches(const AdminSession& session, const std::string& given);
};

}  // namespace Match3::Server
