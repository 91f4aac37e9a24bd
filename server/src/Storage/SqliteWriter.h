// The one writer of a SQLite file inside this process, shared by every connection to it. Writers queue
// on its lock, so a second writer starts the moment the first ends instead of retrying through
// SQLite's busy handler, whose sleeps grow to 100 ms (writers of other processes still meet SQLite's
// lock and busy timeout). Commits are made durable in groups: the connections commit without their
// own fsync of the write-ahead log, and each then waits until one fsync of the log that began after
// its commit has ended, so every reply still follows its data onto the disk while several commits
// share one fsync.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Match3::Server {

class SqliteWriter {
public:
    // The writer of the file at `path` (paths naming one file share one).
    static std::shared_ptr<SqliteWriter> For(const std::string& path);

    explicit SqliteWriter(std::string logPath) : _logPath(std::move(logPath)) {}

    // Held by a connection while it writes.
    std::timed_mutex& Lock() { return _lock; }

    // Called with the lock held, right after a commit: its number for WaitDurable.
    std::uint64_t Committed() {
        const std::lock_guard<std::mutex> guard(_syncMutex);
        return ++_committed;
    }
    // Returns once commit `number` is on the disk: one caller syncs the log for every commit made
    // before it starts, the others wait for it. Throws std::runtime_error when the sync fails.
    void WaitDurable(std::uint64_t number);

private:
    void SyncLog() const;

    const std::string _logPath;  // the write-ahead log beside the database file
    std::timed_mutex _lock;
    std::mutex _syncMutex;
    std::condition_variable _synced;
    std::uint64_t _committed = 0;   // commits made so far
    std::uint64_t _durable = 0;     // commits known to be on the disk
    bool _syncing = false;
};

}  // namespace Match3::Server
