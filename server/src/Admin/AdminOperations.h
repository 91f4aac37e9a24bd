// What the admin page changes and shows: account search, diamond grants and takes, roles, revoking
// sign-ins, and the audit trail. Every change and its audit row share one transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Game/Account.h"
#include "Storage/Database.h"

namespace Match3::Server {

struct AccountDetails {
    Account account;
    std::int64_t createdAt = 0;
    std::int64_t tokens = 0;
    std::string clan;
};

struct AuditEntry {
    std::int64_t at = 0;
    std::string actor;
    std::string account;
    std::string what;
    std::string detail;
};

class AdminOperations {
public:
    AdminOperations() = delete;

    // The largest change of one grant or take.
    static constexpr std::int64_t MaxDiamondChange = 1'000'000;
    // Balances are 32-bit in the game's records.
    static constexpr std::int64_t MaxBalance = 2'147'483'647;

    // The account named exactly (case-insensitively) first, then others whose name starts with the
    // query; at most `limit`.
    static std::vector<Account> Find(DbConnection& db, const std::string& query, int limit = 20);
    static std::optional<AccountDetails> Details(DbConnection& db, std::int64_t accountId, std::int64_t now);

    enum class Change { Done, NoAccount, Refused };
    // Adds `delta` diamonds (negative takes them); refused when the balance would leave 0..MaxBalance.
    static Change AdjustDiamonds(DbConnection& db, std::int64_t actorId, std::int64_t accountId, std::int64_t delta,
                                 const std::string& note, std::int64_t now);
    // "player" or "admin"; taking "admin" away also ends the account's admin sessions.
    static Change SetRole(DbConnection& db, std::int64_t actorId, std::int64_t accountId, const std::string& role,
                          std::int64_t now);
    // Ends every bearer token and admin session of the account; the number ended, or empty without
    // such an account.
    static std::optional<std::int64_t> RevokeSignIns(DbConnection& db, std::int64_t actorId, std::int64_t accountId,
                                                     std::int64_t now);
    // Writes one audit row (outside any transaction of its own).
    static void Audit(DbConnection& db, std::int64_t actorId, std::optional<std::int64_t> accountId,
                      const std::string& what, const std::string& detail, std::int64_t now);
    // Newest first; only the account's rows when one is given.
    static std::vector<AuditEntry> RecentAudit(DbConnection& db, std::optional<std::int64_t> accountId, int limit);
};

}  // namespace Match3::Server
