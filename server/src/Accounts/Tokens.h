// Bearer tokens: 256 random bits sent as 43 base64url characters; the database keeps only their
// SHA-256, so a copy of it signs nobody in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Storage/Database.h"

namespace Match3::Server {

class Tokens {
public:
    Tokens() = delete;

    static constexpr std::int64_t IdleSeconds = 90LL * 24 * 3600;
    // Live tokens one account may hold; a sign-in past it revokes the oldest.
    static constexpr std::int64_t MaxLive = 10;

    static std::string Generate();
    // Lower-case hex SHA-256 of the text.
    static std::string Digest(const std::string& token);
    // A random value in hex, for admin session and CSRF values.
    static std::string RandomHex(std::size_t bytes);

    // Stores a new token for the account, revokes its oldest beyond MaxLive, and returns the token itself.
    static std::string Issue(DbConnection& db, std::int64_t accountId, std::int64_t now);
    // The account of a live token; an idle-expired one is deleted. Touches its last use.
    static std::optional<std::int64_t> Resolve(DbConnection& db, const std::string& token, std::int64_t now);
    static bool Revoke(DbConnection& db, const std::string& token);
    static std::int64_t RevokeAll(DbConnection& db, std::int64_t accountId);
};

}  // namespace Match3::Server
