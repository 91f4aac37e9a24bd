// Sign-in, registration and per-token throttles.
#include "Accounts/Throttle.h"

#include <algorithm>

namespace Match3::Server {

namespace {

// Seconds until the oldest of the last `limit` events in the window leaves it; 0 below the limit.
std::int64_t Wait(DbConnection& db, const char* scope, const std::string& subject, int limit, std::int64_t window,
                  std::int64_t now) {
    // Newest first, so the last row is the event whose leaving brings the count below the limit.
    // With limit 5, window 900 and now 1000, events at 990, 980, 970, 950 and 400 give 400 + 900 -
    // 1000 = 300 seconds.
    auto rows = db.Query("SELECT at FROM login_failures WHERE scope = $1 AND subject = $2 AND at > $3 "
                         "ORDER BY at DESC LIMIT $4",
                         {std::string(scope), subject, now - window, std::int64_t{limit}});
    if (static_cast<int>(rows.size()) < limit) return 0;
    return std::max<std::int64_t>(1, rows.back().Int(0) + window - now);
}

void Record(DbConnection& db, const char* scope, const std::string& subject, std::int64_t now) {
    db.Execute("INSERT INTO login_failures (scope, subject, at) VALUES ($1, $2, $3)",
               {std::string(scope), subject, now});
}

}  // namespace

std::int64_t LoginThrottle::SignInWait(DbConnection& db, const ThrottleLimits& limits, const std::string& nameKey,
                                       const std::string& address, std::int64_t now) {
    // The longer wait counts, so both the name and the address must be below their limits.
    return std::max(Wait(db, "name", nameKey, limits.failuresPerName, limits.failureWindow, now),
                    Wait(db, "address", address, limits.failuresPerAddress, limits.failureWindow, now));
}

void LoginThrottle::RecordFailure(DbConnection& db, const std::string& nameKey, const std::string& address,
                                  std::int64_t now) {
    // One transaction, so that a failure counts for both the name and the address or for neither.
    Transaction transaction(db);
    Record(db, "name", nameKey, now);
    Record(db, "address", address, now);
    transaction.Commit();
}

void LoginThrottle::ClearName(DbConnection& db, const std::string& nameKey) {
    // The failures of the address stay, so signing in to one account does not reset the count for
    // guesses at others.
    db.Execute("DELETE FROM login_failures WHERE scope = 'name' AND subject = $1", {nameKey});
}

std::int64_t LoginThrottle::RegistrationWait(DbConnection& db, const ThrottleLimits& limits,
                                             const std::string& address, std::int64_t now) {
    return Wait(db, "register", address, limits.registrationsPerAddress, limits.registrationWindow, now);
}

void LoginThrottle::RecordRegistration(DbConnection& db, const std::string& address, std::int64_t now) {
    Record(db, "register", address, now);
}

void LoginThrottle::Prune(DbConnection& db, const ThrottleLimits& limits, std::int64_t now) {
    // The table holds both kinds of event, so the longer window decides: 3600 seconds by default.
    // The bound matches Wait, which ignores events at exactly now - window.
    db.Execute("DELETE FROM login_failures WHERE at <= $1",
               {now - std::max(limits.failureWindow, limits.registrationWindow)});
}

bool RequestRateLimiter::Allow(const std::string& key, std::int64_t nowSeconds) {
    if (_perSecond <= 0) return true;
    std::lock_guard lock(_mutex);
    if (_windows.size() > 100000) {
        // Bounds the map: past 100000 keys, windows of other seconds are dropped, as they would be
        // reset on their next use anyway.
        std::erase_if(_windows, [nowSeconds](const auto& entry) { return entry.second.second != nowSeconds; });
    }
    Window& window = _windows[key];
    if (window.second != nowSeconds) window = {nowSeconds, 0};
    // Refused requests count too. At 10 per second the eleventh is refused, and the count starts
    // again when the clock second changes.
    return ++window.count <= _perSecond;
}

}  // namespace Match3::Server
