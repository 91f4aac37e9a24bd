// What an admin may do to an account: find it, grant or take diamonds (the chat-link sales), set its
// role, sign it out everywhere. Each change is one transaction with its audit row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Game/Account.h"
#include "Storage/Database.h"

namespace Match3::Server {

class AdminOperations {
public:
    AdminOperations() = delete;

    // Accounts whose name starts with `text` (letters and digits only; case ignored), by name.
    static std::vector<Account> Find(DbConnection& db, const std::string& text, int limit = 50);

    enum class Outcome { Done, NoAccount, WouldGoNegative, BadValue };
    // Adds `amount` (negative takes) to the balance; a balance never goes below zero.
    static Outcome GrantDiamonds(DbConnection& db, std::int64_t actorId, std::int64_t accountId, std::int64_t amount,
                                 const std::string& note, std::int64_t now);
    // `role` is "player" or "admin".
    static Outcome SetRole(DbConnection& db, std::int64_t actorId, std::int64_t accountId, const std::string& role,
                           std::int64_t now);
    static Outcome RevokeTokens(DbConnection& db, std::int64_t actorId, std::int64_t accountId, std::int64_t now);

    struct AuditEntry {
        std::int64_t at = 0;
        std::int64_t actorId = 0;
        std::int64_t accountId = 0;
        std::string what;
        std::string detail;
    };
    // The newest entries first.
    static std::vector<AuditEntry> Audit(DbConnection& db, int limit = 100);
};

}  // namespace Match3::Server
