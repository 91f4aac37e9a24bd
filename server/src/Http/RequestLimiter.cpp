// Per-account request limits: leases from the shared count, advances, and the lone count in an outage.
#include "Http/RequestLimiter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Log.h"

namespace Match3::Server {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Entries kept before the old seconds are swept out on the request path.
constexpr std::size_t SweepAt = 100000;
// How often the background thread forgets old seconds, here and in the shared count.
constexpr auto PruneEvery = std::chrono::seconds(10);
constexpr std::int64_t KeptSeconds = 60;

}  // namespace

// The advance is a fifth of the limit but at least 1: a limit of 20 gives 4, a limit of 3 gives 1.
// A null `shared` makes this process count alone.
RequestLimiter::RequestLimiter(int perSecond, std::unique_ptr<RequestCounts> shared, Timing timing)
    : _perSecond(perSecond), _advance(std::max(1, perSecond / 5)), _timing(timing), _shared(std::move(shared)) {}

RequestLimiter::~RequestLimiter() {
    {
        // Setting _stop under the mutex keeps the thread from missing the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

// With a limit of 20 and an advance of 4, the first request passes before any lease exists and
// asks for 1 + 4 = 5. Once those are granted, requests two to five use them up, and the fifth asks
// for 4 more while the caller goes on. A limit of 0 or less turns limiting off.
bool RequestLimiter::Allow(std::int64_t account, std::int64_t second) {
    if (_perSecond <= 0) return true;
    std::unique_lock lock(_mutex);
    if (second > _latestSecond) _latestSecond = second;
    if (_entries.size() > SweepAt) {
        std::erase_if(_entries, [this](const auto& entry) { return entry.second.second < _latestSecond; });
    }
    const auto waitEnd = SteadyClock::now() + _timing.patience;
    for (;;) {
        // Looked up again on each pass, since a sweep may have erased the entry while the wait
        // below had released the mutex.
        Entry& entry = _entries[account];
        if (entry.second != second) entry = Entry{second};
        if (!_shared) {
            if (entry.used >= _perSecond) return false;
            ++entry.used;
            return true;
        }
        if (entry.used < entry.leased) {
            ++entry.used;
            if (entry.used == entry.leased && !entry.full) Want(account);
            return true;
        }
        // Every request the second allows is leased out, to this process or to others.
        if (entry.full) return false;
        const int ahead = entry.used - entry.leased;
        // Two bounds apply to requests let through without a lease: no more than _advance of them,
        // and none that would pass the limit given the total last heard from the shared count.
        if (ahead < _advance && entry.known + ahead < _perSecond) {
            ++entry.used;
            Want(account);
            return true;
        }
        // Too far ahead of the lease: the lease on its way decides, unless it is late (or none is
        // coming); then this process counts the account alone.
        const auto now = SteadyClock::now();
        if (Late(now) || now >= waitEnd || (!_inRound && _wanted.empty())) {
            if (entry.used >= _perSecond) return false;
            ++entry.used;
            return true;
        }
        // Wakes for a finished round, or when the round or this caller has run out of patience,
        // whichever comes first. The loop then decides afresh.
        _granted.wait_until(lock, std::min(waitEnd, _inRound ? _roundStart + _timing.patience : waitEnd));
    }
}

bool RequestLimiter::Shared() {
    std::lock_guard lock(_mutex);
    return _shared && !Late(SteadyClock::now());
}

// Call with the mutex held. The thread starts with the first wish, so a limiter without a shared
// count never has one.
void RequestLimiter::Want(std::int64_t account) {
    _wanted.insert(account);
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    _wake.notify_one();
}

bool RequestLimiter::Late(SteadyClock::time_point now) const {
    return _failing || (_inRound && now - _roundStart > _timing.patience);
}

// Holds the mutex except while waiting or calling the shared count, so Allow is not blocked by a
// slow store.
void RequestLimiter::Run() {
    std::unique_lock lock(_mutex);
    auto pruneAt = SteadyClock::now() + PruneEvery;
    while (!_stop) {
        if (_failing && SteadyClock::now() < _retryAt) {
            // After a failure only _stop ends this wait early; new wishes collect until the retry
            // time.
            _wake.wait_until(lock, _retryAt, [this] { return _stop; });
            continue;
        }
        _wake.wait_until(lock, pruneAt, [this] { return _stop || !_wanted.empty(); });
        if (_stop) break;
        if (SteadyClock::now() >= pruneAt) {
            pruneAt = SteadyClock::now() + PruneEvery;
            std::erase_if(_entries, [this](const auto& entry) { return entry.second.second < _latestSecond; });
            const std::int64_t before = _latestSecond - KeptSeconds;
            lock.unlock();
            try {
                _shared->Prune(before);
            } catch (const std::exception&) {
                // A failing count shows in the next round.
            }
            lock.lock();
        }
        if (!_wanted.empty()) Round(lock);
    }
}

// Enters and leaves with the lock held but releases it around Take. Wishes that arrive meanwhile
// go into the emptied _wanted and are served by the next round.
void RequestLimiter::Round(std::unique_lock<std::mutex>& lock) {
    std::vector<RequestCounts::Ask> asks;
    for (const std::int64_t account : _wanted) {
        const auto found = _entries.find(account);
        if (found == _entries.end()) continue;
        const Entry& entry = found->second;
        // A second that is over needs no lease.
        if (entry.full || entry.second < _latestSecond) continue;
        const int ahead = std::max(0, entry.used - entry.leased);
        asks.push_back({account, entry.second, std::min(_perSecond, ahead + _advance)});
    }
    _wanted.clear();
    if (asks.empty()) {
        // Waiters must look again here, as no lease is coming for them.
        _granted.notify_all();
        return;
    }
    _inRound = true;
    _roundStart = SteadyClock::now();
    lock.unlock();
    std::vector<RequestCounts::Grant> grants;
    bool failed = false;
    std::string failure;
    try {
        grants = _shared->Take(asks, _perSecond);
    } catch (const std::exception& e) {
        failed = true;
        failure = e.what();
    }
    lock.lock();
    _inRound = false;
    // The lock is still held, so the woken requests run only after the grants below are entered.
    _granted.notify_all();
    const bool slow = SteadyClock::now() - _roundStart > _timing.patience;
    const bool wasAlone = _failing || _slowLogged;
    if (failed) {
        _failing = true;
        _retryAt = SteadyClock::now() + _timing.retry;
        // Put back so the retry has something to ask for; entries whose second has passed by then
        // are skipped.
        for (const auto& ask : asks) _wanted.insert(ask.account);
    } else {
        _failing = false;
        for (const auto& grant : grants) {
            const auto found = _entries.find(grant.account);
            // The account may have moved on to a new second during Take, and a grant for the old
            // one must not add to it.
            if (found == _entries.end() || found->second.second != grant.second) continue;
            Entry& entry = found->second;
            entry.leased += grant.granted;
            entry.known = grant.total;
            if (grant.total >= _perSecond) entry.full = true;
        }
    }
    // Logs only when the state changes, so a long outage gives one line at its start and one when
    // a quick, successful round ends it.
    _slowLogged = !failed && slow;
    const bool alone = _failing || _slowLogged;
    if (alone && !wasAlone) {
        Log::Line(failed ? "Request limits counted per process: the shared count failed: " + failure
                         : std::string("Request limits counted per process: the shared count is slow"));
    } else if (!alone && wasAlone) {
        Log::Line("Request limits counted across processes again");
    }
}

}  // namespace Match3::Server
