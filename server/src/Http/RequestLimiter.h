// Requests per second per account, counted across every server process on one database.
//
// Each process admits an account's requests from leases of the account's budget for the current
// second, which a background thread takes from the shared RequestCounts in batched rounds (one
// transaction for every account that needs one). While a lease is on its way the process may run up to
// `advance` requests ahead of it, within what it last saw left. A request further ahead waits for the
// lease on its way, at most `patience`. The leases of one second add up to at most the limit, so
// - one process admits exactly the limit;
// - N processes admit at most limit + N * advance in one second, and more than the limit only when the
//   account's requests reach several processes within one round trip to the database.
// When the shared count fails, or a round trip takes longer than `patience`, each process counts the
// account alone (the limit per process, as if it ran by itself) until the count answers again, so a
// slow or lost database never turns into refusals; one log line marks each such outage and one its end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "Storage/RequestCounts.h"

namespace Match3::Server {

class RequestLimiter {
public:
    struct Timing {
        std::chrono::milliseconds patience{100};
        std::chrono::milliseconds retry{1000};
    };

    // `perSecond` 0: no limit. Without `shared`, this process counts alone.
    RequestLimiter(int perSecond, std::unique_ptr<RequestCounts> shared, Timing timing);
    RequestLimiter(int perSecond, std::unique_ptr<RequestCounts> shared) : RequestLimiter(perSecond, std::move(shared), Timing{}) {}
    ~RequestLimiter();
    RequestLimiter(const RequestLimiter&) = delete;
    RequestLimiter& operator=(const RequestLimiter&) = delete;

    // Counts one request of the account in the given second; false when it is over the limit.
    bool Allow(std::int64_t account, std::int64_t second);

    // Requests a process may admit ahead of its lease, and the size of each further lease.
    int advance() const { return _advance; }
    // False while the shared count is failing or late, so each process counts alone.
    bool Shared();

private:
    struct Entry {
        std::int64_t second = 0;
        int used = 0;    // admitted here
        int leased = 0;  // granted to this process by the shared count
        int known = 0;   // all processes' grants as last seen
        bool full = false;  // the shared count has granted the whole limit
    };

    void Want(std::int64_t account);
    bool Late(std::chrono::steady_clock::time_point now) const;
    void Run();
    void Round(std::unique_lock<std::mutex>& lock);

    const int _perSecond;
    const int _advance;
    const Timing _timing;
    std::unique_ptr<RequestCounts> _shared;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _granted;  // a round has ended
    std::unordered_map<std::int64_t, Entry> _entries;
    std::set<std::int64_t> _wanted;  // accounts whose lease is used up
    std::int64_t _latestSecond = 0;
    bool _inRound = false;
    std::chrono::steady_clock::time_point _roundStart;
    bool _failing = false;
    bool _slowLogged = false;  // the last round took longer than the patience
    std::chrono::steady_clock::time_point _retryAt;
    bool _stop = false;
    std::thread _thread;  // started at the first lease wanted
};

}  // namespace Match3::Server
