// Admin page sessions.
#include "Accounts/AdminSessions.h"

#include <sodium.h>

#include "Accounts/Tokens.h"

namespace Match3::Server {

// The raw cookie value leaves through the returned struct only: the row keeps its digest, so a
// lost cookie cannot be recovered from the table. The CSRF value is stored as it is, because
// Resolve has to hand it back.
AdminSessions::Opened AdminSessions::Open(DbConnection& db, std::int64_t accountId, std::int64_t now) {
    Opened opened{Tokens::Generate(), Tokens::RandomHex(32)};
    db.Execute("INSERT INTO admin_sessions (hash, account_id, csrf, created_at, expires_at) VALUES ($1, $2, $3, $4, $5)",
               {Tokens::Digest(opened.cookie), accountId, opened.csrf, now, now + LifetimeSeconds});
    return opened;
}

std::optional<AdminSession> AdminSessions::Resolve(DbConnection& db, const std::string& cookie, std::int64_t now) {
    const std::string hash = Tokens::Digest(cookie);
    auto row = db.QueryOne("SELECT s.account_id, s.csrf, s.expires_at, a.role FROM admin_sessions s "
                           "JOIN accounts a ON a.id = s.account_id WHERE s.hash = $1",
                           {hash});
    if (!row) return std::nullopt;
    // The expiry second itself is already too late: a session opened at 1000 expires at 29800,
    // resolves at 29799 and is deleted at 29800.
    if (row->Int(2) <= now) {
        db.Execute("DELETE FROM admin_sessions WHERE hash = $1", {hash});
        return std::nullopt;
    }
    // The role comes from the join on each call, so a demoted account is refused at once, though
    // its row stays until expiry or closing.
    if (row->Text(3) != "admin") return std::nullopt;
    return AdminSession{row->Int(0), row->Text(1)};
}

void AdminSessions::Close(DbConnection& db, const std::string& cookie) {
    db.Execute("DELETE FROM admin_sessions WHERE hash = $1", {Tokens::Digest(cookie)});
}

std::int64_t AdminSessions::CloseAll(DbConnection& db, std::int64_t accountId) {
    return db.Execute("DELETE FROM admin_sessions WHERE account_id = $1", {accountId});
}

bool AdminSessions::CsrfMatches(const AdminSession& session, const std::string& given) {
    // sodium_memcmp reads the same number of bytes from both sides, so the sizes must agree first.
    return given.size() == session.csrf.size() && !given.empty() &&
           sodium_memcmp(given.data(), session.csrf.data(), given.size()) == 0;
}

}  // namespace Match3::Server
