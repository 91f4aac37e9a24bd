// Throttling of sign-ins and registrations, counted in the database, so every process behind one
// address sees the same counts. An attempt is counted in the same step that checks the limit, before
// the password is looked at, so parallel attempts can never pass it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Storage/Database.h"

namespace Match3::Server {

struct ThrottleLimits {
    int failuresPerName = 5;
    int failuresPerAddress = 20;
    std::int64_t failureWindow = 15 * 60;
    int registrationsPerAddress = 10;
    std::int64_t registrationWindow = 3600;
    // Successful sign-ins of one account.
    int signInsPerAccount = 10;
    std::int64_t signInWindow = 600;
    // 0 turns the per-account request limit off.
    int requestsPerSecond = 10;
};

// Where a sign-in comes from: the API counts failures per name; the admin page per name and address,
// so failed API sign-ins by anyone cannot lock an admin out of the page.
enum class SignInDoor { Api, AdminPage };

// One sign-in attempt as counted: `wait` > 0 when it was refused (and nothing counted).
struct SignInAttempt {
    std::int64_t wait = 0;
    std::vector<std::int64_t> marks;
};

class LoginThrottle {
public:
    LoginThrottle() = delete;

    // Counts the attempt as a failure of the name and of the address unless either is over its limit;
    // the count is taken back by Succeeded once the password matched.
    static SignInAttempt BeginSignIn(DbConnection& db, const ThrottleLimits& limits, SignInDoor door,
                                     const std::string& nameKey, const std::string& address, std::int64_t now);
    // The attempt could not be judged (no hashing slot): it counts for nothing.
    static void Withdraw(DbConnection& db, const SignInAttempt& attempt);
    // The password matched: the attempt is no failure and the name's earlier failures are forgotten.
    // With an account, its successful sign-in is counted in the same step: the seconds to wait (that
    // sign-in not counted) when the account is over its limit, else 0.
    static std::int64_t Succeeded(DbConnection& db, const ThrottleLimits& limits, const SignInAttempt& attempt,
                                  SignInDoor door, const std::string& nameKey, const std::string& address,
                                  std::optional<std::int64_t> accountId, std::int64_t now);
    // Counts a registration from the address; the seconds to wait (nothing counted) when over its limit.
    static std::int64_t CountRegistration(DbConnection& db, const ThrottleLimits& limits, const std::string& address,
                                          std::int64_t now);

    // Forgets events older than the longest window.
    static void Prune(DbConnection& db, const ThrottleLimits& limits, std::int64_t now);
};

}  // namespace Match3::Server
