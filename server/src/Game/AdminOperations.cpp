// Audited admin operations.
#include "Game/AdminOperations.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "Accounts/AdminSessions.h"
#include "Accounts/Tokens.h"

namespace Match3::Server {

namespace {

// Runs inside the caller's open transaction, so the audit row is kept or dropped together with the
// change it describes. An actor id of 0 or less is stored as NULL.
void Record(DbConnection& db, std::int64_t actorId, std::int64_t accountId, const char* what,
           const nlohmann::json& detail, std::int64_t now) {
    db.Execute("INSERT INTO audit (at, actor_id, account_id, what, detail) VALUES ($1, $2, $3, $4, $5)",
               {now, actorId > 0 ? DbValue{actorId} : DbValue{nullptr}, accountId, std::string(what), detail.dump()});
}

}  // namespace

// An empty text, or one with no letters or digits, leaves the pattern "%" and lists the first
// `limit` accounts by name.
std::vector<Account> AdminOperations::Find(DbConnection& db, const std::string& text, int limit) {
    std::string prefix;
    for (char c : AccountRepository::NameKey(text)) {
        // Dropping other characters keeps `%` and `_` out of the LIKE pattern, where they would
        // act as wildcards. For example, "A_b%" becomes the prefix "ab".
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) prefix.push_back(c);
    }
    std::vector<Account> found;
    for (const auto& row : db.Query("SELECT id FROM accounts WHERE name_key LIKE $1 ORDER BY name_key LIMIT $2",
                                    {prefix + "%", std::int64_t{limit}})) {
        // Each id is loaded by a separate query, so an account that has gone since the first query
        // is skipped.
        if (auto account = AccountRepository::Load(db, row.Int(0))) found.push_back(std::move(*account));
    }
    return found;
}

AdminOperations::Outcome AdminOperations::GrantDiamonds(DbConnection& db, std::int64_t actorId, std::int64_t accountId,
                                                        std::int64_t amount, const std::string& note,
                                                        std::int64_t now) {
    // Limits the amount to plus or minus 2147483647, so the 64-bit sum below can't overflow. Zero
    // is refused too, which keeps empty grants out of the audit.
    if (amount == 0 || amount > std::numeric_limits<std::int32_t>::max() ||
        amount < -std::int64_t{std::numeric_limits<std::int32_t>::max()}) {
        return Outcome::BadValue;
    }
    Transaction transaction(db);
    // The row lock holds from reading the balance to the commit, so a concurrent action can't
    // change the diamonds in between and be overwritten by the save.
    auto account = AccountRepository::Load(db, accountId, true);
    if (!account) return Outcome::NoAccount;
    const std::int64_t balance = std::int64_t{account->diamonds} + amount;
    if (balance < 0) return Outcome::WouldGoNegative;
    // An excess is refused, not clamped as ActionRules::Add does: 2147483600 plus 100 exceeds the
    // 32-bit maximum, so nothing is granted and the audited amount matches the real change.
    if (balance > std::numeric_limits<std::int32_t>::max()) return Outcome::BadValue;
    account->Regenerate(now);
    account->diamonds = static_cast<std::int32_t>(balance);
    AccountRepository::Save(db, *account);
    Record(db, actorId, accountId, "grant-diamonds", {{"amount", amount}, {"balance", balance}, {"note", note}}, now);
    transaction.Commit();
    return Outcome::Done;
}

AdminOperations::Outcome AdminOperations::SetRole(DbConnection& db, std::int64_t actorId, std::int64_t accountId,
                                                  const std::string& role, std::int64_t now) {
    // The comparison is exact, so "Admin" is refused. It runs before the transaction opens.
    if (role != "player" && role != "admin") return Outcome::BadValue;
    Transaction transaction(db);
    // The update itself reports whether the account exists, so no separate load is needed.
    if (!AccountRepository::SetRole(db, accountId, role)) return Outcome::NoAccount;
    Record(db, actorId, accountId, "set-role", {{"role", role}}, now);
    transaction.Commit();
    return Outcome::Done;
}

AdminOperations::Outcome AdminOperations::RevokeTokens(DbConnection& db, std::int64_t actorId, std::int64_t accountId,
                                                       std::int64_t now) {
    Transaction transaction(db);
    // Loaded just to tell an unknown account from one with nothing to revoke. The latter still
    // gets an audit row, with a count of 0, and returns Done.
    if (!AccountRepository::Load(db, accountId)) return Outcome::NoAccount;
    // The admin page's sessions are sessions too: a revoked admin's open page must stop working.
    const std::int64_t revoked = Tokens::RevokeAll(db, accountId) + AdminSessions::CloseAll(db, accountId);
    Record(db, actorId, accountId, "revoke-tokens", {{"revoked", revoked}}, now);
    transaction.Commit();
    return Outcome::Done;
}

std::vector<AdminOperations::AuditEntry> AdminOperations::Audit(DbConnection& db, int limit) {
    std::vector<AuditEntry> entries;
    // Sorting by id, not by time, keeps entries written in the same second in a definite order.
    for (const auto& row : db.Query("SELECT at, actor_id, account_id, what, detail FROM audit ORDER BY id DESC LIMIT $1",
                                    {std::int64_t{limit}})) {
        // Filled by position: the selected columns must stay in the order of AuditEntry's fields.
        entries.push_back({row.Int(0), row.Int(1), row.Int(2), row.Text(3), row.Text(4)});
    }
    return entries;
}

}  // namespace Match3::Server
