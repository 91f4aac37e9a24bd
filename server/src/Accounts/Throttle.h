// Throttling of sign-ins and registrations (counted in the database, so every process behind one
// address sees the same counts) and of requests per token (counted per process, per second).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Storage/Database.h"

namespace Match3::Server {

struct ThrottleLimits {
    int failuresPerName = 5;
    int failuresPerAddress = 20;
    std::int64_t failureWindow = 15 * 60;
    int registrationsPerAddress = 10;
    std::int64_t registrationWindow = 3600;
    // 0 turns the per-token limit off.
    int requestsPerSecond = 10;
};

class LoginThrottle {
public:
    LoginThrottle() = delete;

    // Seconds until another attempt is allowed, or 0 when one is allowed now.
    static std::int64_t SignInWait(DbConnection& db, const ThrottleLimits& limits, const std::string& nameKey,
                                   const std::string& address, std::int64_t now);
    static void RecordFailure(DbConnection& db, const std::string& nameKey, const std::string& address,
                              std::int64_t now);
    static void ClearName(DbConnection& db, const std::string& nameKey);

    static std::int64_t RegistrationWait(DbConnection& db, const ThrottleLimits& limits, const std::string& address,
                                         std::int64_t now);
    static void RecordRegistration(DbConnection& db, const std::string& address, std::int64_t now);

    // Forgets events older than the longest window.
    static void Prune(DbConnection& db, const ThrottleLimits& limits, std::int64_t now);
};

class RequestRateLimiter {
public:
    explicit RequestRateLimiter(int perSecond) : _perSecond(perSecond) {}
    // Counts one request of the key (a token digest); false when the key is over its limit this second.
    bool Allow(const std::string& key, std::int64_t nowSeconds);

private:
    struct Window {
        std::int64_t second = 0;
        int count = 0;
    };
    int _perSecond;
    std::mutex _mutex;
    std::unordered_map<std::string, Window> _windows;
};

}  // namespace Match3::Server
