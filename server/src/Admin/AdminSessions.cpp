// The admin_sessions table.
#include "Admin/AdminSessions.h"

#include <sodium.h>

#include "Accounts/Tokens.h"

namespace Match3::Server {

// Issues, looks up and ends admin sign-ins kept as rows of admin_sessions. Create returns the raw
// id to its caller and stores only the digest, so Find and End hash the id they are given before
// they can match a row. Times are seconds passed in by the caller, and a row is dead as soon as
// `now` reaches expires_at.
AdminSessions::Issued AdminSessions::Create(DbConnection& db, std::int64_t accountId, std::int64_t now) {
    Issued issued{Tokens::Generate(), Tokens::RandomHex(32)};
    db.Execute("DELETE FROM admin_sessions WHERE expires_at <= $1", {now});
    db.Execute("INSERT INTO admin_sessions (hash, account_id, csrf, created_at, expires_at) VALUES ($1, $2, $3, $4, $5)",
               {Tokens::Digest(issued.id), accountId, issued.csrf, now, now + LifetimeSeconds});
    return issued;
}

std::optional<AdminSession> AdminSessions::Find(DbConnection& db, const std::string& id, std::int64_t now) {
    if (id.empty() || id.size() > 128) return std::nullopt;
    auto row = db.QueryOne(
        "SELECT s.account_id, a.username, s.csrf FROM admin_sessions s JOIN accounts a ON a.id = s.account_id "
        "WHERE s.hash = $1 AND s.expires_at > $2 AND a.role = 'admin'",
        {Tokens::Digest(id), now});
    if (!row) return std::nullopt;
    return AdminSession{row->Int(0), row->Text(1), row->Text(2)};
}

void AdminSessions::End(DbConnection& db, const std::string& id) {
    db.Execute("DELETE FROM admin_sessions WHERE hash = $1", {Tokens::Digest(id)});
}

std::int64_t AdminSessions::EndAll(DbConnection& db, std::int64_t accountId) {
    return db.Execute("DELETE FROM admin_sessions WHERE account_id = $1", {accountId});
}

bool AdminSessions::SameSecret(const std::string& expected, const std::string& given) {
    // The sizes must match before the comparison, because sodium_memcmp reads expected.size()
    // bytes from both buffers and would run past the end of a shorter `given`.
    if (expected.empty() || expected.size() != given.size()) return false;
    return sodium_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace Match3::Server
