// What the admin page shows of one account beyond its profile, and the audit trail with names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Game/Account.h"
#include "Game/Attempts.h"
#include "Storage/Database.h"

namespace Match3::Server {

struct AccountDetails {
    Account account;
    std::int64_t createdAt = 0;
    // Live bearer tokens (signed-in devices).
    std::int64_t tokens = 0;
    std::string clan;
    // The account's last level attempts, newest first.
    std::vector<Attempt> attempts;
    static constexpr int AttemptsShown = 10;

    // The account with its lives regenerated to `now`; empty when there is none.
    static std::optional<AccountDetails> Load(DbConnection& db, std::int64_t accountId, std::int64_t now);
};

struct AuditLine {
    std::int64_t at = 0;
    std::string actor;
    std::string account;
    std::string what;
    std::string detail;

    // The newest `limit` entries, only the account's when one is given, with names in place of ids.
    static std::vector<AuditLine> Recent(DbConnection& db, std::optional<std::int64_t> accountId, int limit);
};

}  // namespace Match3::Server
