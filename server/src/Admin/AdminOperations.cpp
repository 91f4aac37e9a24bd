// Admin changes, each audited in its own transaction.
#include "Admin/AdminOperations.h"

#include <nlohmann/json.hpp>

#include "Accounts/Tokens.h"
#include "Admin/AdminSessions.h"

namespace Match3::Server {

namespace {

// The query as a LIKE prefix pattern, its wildcards taken literally.
std::string PrefixPattern(const std::string& key) {
    // The backslash is escaped as well because Find names it as the ESCAPE character. The key a_b%
    // becomes a\_b\%% here: the last % is the wildcard, the one before it is literal.
    std::string pattern;
    for (char c : key) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

std::vector<Account> AdminOperations::Find(DbConnection& db, const std::string& query, int limit) {
    std::vector<Account> found;
    const std::string key = AccountRepository::NameKey(query);
    // An empty key would turn into the bare pattern "%", which matches every account that has a
    // name key.
    if (key.empty()) return found;
    if (auto exact = AccountRepository::FindByName(db, query)) found.push_back(*exact);
    // The exact name is left out of this query because the lookup above has already added it. The
    // doubled backslash is C++ escaping; the SQL text holds a single one.
    const auto rows = db.Query("SELECT id FROM accounts WHERE name_key LIKE $1 ESCAPE '\\' AND name_key <> $2 "
                               "ORDER BY name_key LIMIT $3",
                               {PrefixPattern(key), key, std::int64_t{limit}});
    for (const auto& row : rows) {
        // The SQL limit does not count the exact match. With a limit of 20 there can be 1 + 20
        // candidates, and this stops at 20.
        if (static_cast<int>(found.size()) >= limit) break;
        // An account that disappeared after the id query is skipped rather than failing the
        // search.
        if (auto account = AccountRepository::Load(db, row.Int(0))) found.push_back(*account);
    }
    return found;
}

std::optional<AccountDetails> AdminOperations::Details(DbConnection& db, std::int64_t accountId, std::int64_t now) {
    auto account = AccountRepository::Fresh(db, accountId, now);
    if (!account) return std::nullopt;
    // The zeros and the empty clan are what remains when one of the queries below finds no row.
    AccountDetails details{*account, 0, 0, ""};
    if (auto row = db.QueryOne("SELECT created_at FROM accounts WHERE id = $1", {accountId})) details.createdAt = row->Int(0);
    if (auto row = db.QueryOne("SELECT COUNT(*) FROM tokens WHERE account_id = $1", {accountId})) details.tokens = row->Int(0);
    if (auto row = db.QueryOne("SELECT c.name FROM clan_members m JOIN clans c ON c.id = m.clan_id WHERE m.account_id = $1",
                               {accountId}))
        details.clan = row->Text(0);
    return details;
}

AdminOperations::Change AdminOperations::AdjustDiamonds(DbConnection& db, std::int64_t actorId, std::int64_t accountId,
                                                        std::int64_t delta, const std::string& note, std::int64_t now) {
    // Checked before any database work. Bounding delta here also keeps the addition below far from
    // 64-bit overflow, and comparing with -MaxDiamondChange avoids negating delta, which would
    // overflow for the smallest value.
    if (delta == 0 || delta > MaxDiamondChange || delta < -MaxDiamondChange) return Change::Refused;
    Transaction transaction(db);
    // The row lock orders this change with the player's own actions on the same account.
    const auto row = db.QueryOne(std::string("SELECT diamonds FROM accounts WHERE id = $1") + std::string(db.ForUpdate()),
                                 {accountId});
    if (!row) return Change::NoAccount;
    const std::int64_t before = row->Int(0);
    const std::int64_t after = before + delta;
    // A balance of 300 with a delta of -500 gives -200 and is refused. Nothing has been written
    // yet on this path or on the NoAccount one.
    if (after < 0 || after > MaxBalance) return Change::Refused;
    db.Execute("UPDATE accounts SET diamonds = $2 WHERE id = $1", {accountId, after});
    // dump() throws on text that is not valid UTF-8, so `note` must have been checked by the
    // caller. Storing before, change and after lets a row be understood without reading the
    // earlier ones.
    Audit(db, actorId, accountId, "diamonds",
          nlohmann::json{{"change", delta}, {"before", before}, {"after", after}, {"note", note}}.dump(), now);
    transaction.Commit();
    return Change::Done;
}

AdminOperations::Change AdminOperations::SetRole(DbConnection& db, std::int64_t actorId, std::int64_t accountId,
                                                 const std::string& role, std::int64_t now) {
    // The comparison is exact and case-sensitive, so "Admin" is refused.
    if (role != "player" && role != "admin") return Change::Refused;
    Transaction transaction(db);
    const auto row = db.QueryOne(std::string("SELECT role FROM accounts WHERE id = $1") + std::string(db.ForUpdate()),
                                 {accountId});
    if (!row) return Change::NoAccount;
    // Read under the row lock and before the update, so the audit row holds the role that this
    // change really replaced.
    const std::string before = row->Text(0);
    AccountRepository::SetRole(db, accountId, role);
    // AdminHandlers::CurrentSession tests that the account exists but not its role, so a role
    // change has to end the sessions itself. Doing it before the commit ties both to one
    // transaction.
    if (role != "admin") AdminSessions::EndAll(db, accountId);
    Audit(db, actorId, accountId, "role", nlohmann::json{{"before", before}, {"after", role}}.dump(), now);
    transaction.Commit();
    return Change::Done;
}

std::optional<std::int64_t> AdminOperations::RevokeSignIns(DbConnection& db, std::int64_t actorId,
                                                           std::int64_t accountId, std::int64_t now) {
    Transaction transaction(db);
    // Locks the account row and tells a missing account (empty result) from one that had nothing
    // to end (0).
    if (!db.QueryOne(std::string("SELECT id FROM accounts WHERE id = $1") + std::string(db.ForUpdate()), {accountId}))
        return std::nullopt;
    const std::int64_t tokens = Tokens::RevokeAll(db, accountId);
    const std::int64_t sessions = AdminSessions::EndAll(db, accountId);
    // The audit row keeps the two counts apart while the caller gets their sum: 3 tokens and 1
    // session return 4.
    Audit(db, actorId, accountId, "revoke", nlohmann::json{{"tokens", tokens}, {"adminSessions", sessions}}.dump(), now);
    transaction.Commit();
    return tokens + sessions;
}

void AdminOperations::Audit(DbConnection& db, std::int64_t actorId, std::optional<std::int64_t> accountId,
                            const std::string& what, const std::string& detail, std::int64_t now) {
    // Runs in whatever transaction the caller has open, which is how a change and its audit row
    // commit together. An actor id of 0 or below, or an absent account, is stored as NULL.
    db.Execute("INSERT INTO audit (at, actor_id, account_id, what, detail) VALUES ($1, $2, $3, $4, $5)",
               {now, actorId > 0 ? DbValue{actorId} : DbValue{nullptr},
                accountId ? DbValue{*accountId} : DbValue{nullptr}, what, detail});
}

std::vector<AuditEntry> AdminOperations::RecentAudit(DbConnection& db, std::optional<std::int64_t> accountId, int limit) {
    // LEFT JOIN keeps rows whose actor or account is NULL or has no matching account, and COALESCE
    // gives them an empty name. Names come from the accounts table at read time, so they are the
    // current ones.
    const std::string select =
        "SELECT u.at, COALESCE(actor.username, ''), COALESCE(target.username, ''), u.what, u.detail FROM audit u "
        "LEFT JOIN accounts actor ON actor.id = u.actor_id LEFT JOIN accounts target ON target.id = u.account_id ";
    // Ordered by id rather than by `at`, since several rows can carry the same time. The limit is
    // $2 with an account and $1 without, so the parameter lists must stay in step with the text.
    const auto rows = accountId ? db.Query(select + "WHERE u.account_id = $1 ORDER BY u.id DESC LIMIT $2",
                                           {*accountId, std::int64_t{limit}})
                                : db.Query(select + "ORDER BY u.id DESC LIMIT $1", {std::int64_t{limit}});
    std::vector<AuditEntry> entries;
    // The column order of the SELECT must match the field order of AuditEntry; both names are
    // text, so swapping them would still compile.
    for (const auto& row : rows) entries.push_back({row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4)});
    return entries;
}

}  // namespace Match3::Server
