// Sign-in and registration throttles.
#include "Accounts/Throttle.h"

#include <algorithm>

namespace Match3::Server {

namespace {

// Serialises the counting of one subject until the transaction ends. SQLite's write transaction
// already admits one writer at a time; PostgreSQL takes a lock on the subject.
void Lock(DbConnection& db, const std::string& scope, const std::string& subject) {
    if (db.dialect() != Dialect::Postgres) return;
    // The lock lasts until the surrounding transaction ends, so callers open one first. Two
    // subjects with the same hash merely wait for each other.
    db.Query("SELECT pg_advisory_xact_lock(7413002, hashtext($1))", {scope + "\n" + subject});
}

// Seconds until the oldest of the last `limit` events in the window leaves it; 0 below the limit.
std::int64_t Wait(DbConnection& db, const std::string& scope, const std::string& subject, int limit,
                  std::int64_t window, std::int64_t now) {
    // Newest first, so with a full result the last row is the event whose expiry brings the count
    // below the limit.
    auto rows = db.Query("SELECT at FROM login_failures WHERE scope = $1 AND subject = $2 AND at > $3 "
                         "ORDER BY at DESC LIMIT $4",
                         {scope, subject, now - window, std::int64_t{limit}});
    if (static_cast<int>(rows.size()) < limit) return 0;
    // With limit 3, window 900, now 1000 and events at 200, 500, 600 and 950, the rows are 950,
    // 600 and 500, and the wait is 500 + 900 - 1000 = 400. At 1400 the event at 500 no longer
    // passes the query. The floor of 1 keeps 0 free to mean "below the limit".
    return std::max<std::int64_t>(1, rows.back().Int(0) + window - now);
}

std::int64_t Record(DbConnection& db, const std::string& scope, const std::string& subject, std::int64_t now) {
    const auto row = db.QueryOne("INSERT INTO login_failures (scope, subject, at) VALUES ($1, $2, $3) RETURNING id",
                                 {scope, subject, now});
    return row ? row->Int(0) : 0;
}

// Checks the limit and counts the event in one step; the wait when over the limit (nothing counted).
std::int64_t Count(DbConnection& db, const std::string& scope, const std::string& subject, int limit,
                   std::int64_t window, std::int64_t now) {
    Transaction transaction(db);
    Lock(db, scope, subject);
    const std::int64_t wait = Wait(db, scope, subject, limit, window, now);
    // Nothing has been written yet, so leaving without a commit loses no count.
    if (wait > 0) return wait;
    Record(db, scope, subject, now);
    transaction.Commit();
    return 0;
}

std::string NameScope(SignInDoor door) { return door == SignInDoor::Api ? "name" : "admin-name"; }

std::string NameSubject(SignInDoor door, const std::string& nameKey, const std::string& address) {
    // API failures add up per name whatever the address; at the other door each address has its
    // own count for a name, so failures from one address don't use up the allowance of another.
    return door == SignInDoor::Api ? nameKey : nameKey + " " + address;
}

}  // namespace

// Counts the attempt as a failure before its outcome is known, so parallel attempts see each
// other's marks and cannot all slip under the limit. Succeeded or Withdraw takes the marks back.
SignInAttempt LoginThrottle::BeginSignIn(DbConnection& db, const ThrottleLimits& limits, SignInDoor door,
                                         const std::string& nameKey, const std::string& address, std::int64_t now) {
    const std::string scope = NameScope(door);
    const std::string subject = NameSubject(door, nameKey, address);
    Transaction transaction(db);
    // Always the name before the address, so two attempts never wait for each other's lock.
    Lock(db, scope, subject);
    Lock(db, "address", address);
    SignInAttempt attempt;
    // Both limits have to allow the attempt, so the longer wait counts.
    attempt.wait = std::max(Wait(db, scope, subject, limits.failuresPerName, limits.failureWindow, now),
                            Wait(db, "address", address, limits.failuresPerAddress, limits.failureWindow, now));
    if (attempt.wait > 0) return attempt;
    attempt.marks = {Record(db, scope, subject, now), Record(db, "address", address, now)};
    transaction.Commit();
    return attempt;
}

void LoginThrottle::Withdraw(DbConnection& db, const SignInAttempt& attempt) {
    // Deleting by id leaves the marks of other attempts on the same name or address in place.
    for (const std::int64_t mark : attempt.marks) db.Execute("DELETE FROM login_failures WHERE id = $1", {mark});
}

std::int64_t LoginThrottle::Succeeded(DbConnection& db, const ThrottleLimits& limits, const SignInAttempt& attempt,
                                     SignInDoor door, const std::string& nameKey, const std::string& address,
                                     std::optional<std::int64_t> accountId, std::int64_t now) {
    Transaction transaction(db);
    Withdraw(db, attempt);
    // Success clears the name's whole history, but the address loses only this attempt's mark: its
    // failures on other names still count.
    db.Execute("DELETE FROM login_failures WHERE scope = $1 AND subject = $2",
               {NameScope(door), NameSubject(door, nameKey, address)});
    std::int64_t wait = 0;
    if (accountId) {
        const std::string subject = std::to_string(*accountId);
        Lock(db, "account-sign-in", subject);
        // Over the account's limit the sign-in isn't recorded, yet the commit below still keeps
        // the cleared failures, and the caller gets the positive wait.
        wait = Wait(db, "account-sign-in", subject, limits.signInsPerAccount, limits.signInWindow, now);
        if (wait == 0) Record(db, "account-sign-in", subject, now);
    }
    transaction.Commit();
    return wait;
}

std::int64_t LoginThrottle::CountRegistration(DbConnection& db, const ThrottleLimits& limits,
                                              const std::string& address, std::int64_t now) {
    return Count(db, "register", address, limits.registrationsPerAddress, limits.registrationWindow, now);
}

void LoginThrottle::Prune(DbConnection& db, const ThrottleLimits& limits, std::int64_t now) {
    // The longest window decides: with windows of 900, 3600 and 600, only rows at least 3600 old
    // go, which no count can still read.
    db.Execute("DELETE FROM login_failures WHERE at <= $1",
               {now - std::max({limits.failureWindow, limits.registrationWindow, limits.signInWindow})});
}

}  // namespace Match3::Server
