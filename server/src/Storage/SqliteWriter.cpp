// The per-file writers, and the grouped sync of the write-ahead log.
#include "Storage/SqliteWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

namespace Match3::Server {

std::shared_ptr<SqliteWriter> SqliteWriter::For(const std::string& path) {
    // The process's connections to one file must find the same writer, whatever path spelling they use.
    std::error_code error;
    std::string key = std::filesystem::weakly_canonical(path, error).string();
    if (error || key.empty()) key = path;
    static std::mutex registryMutex;
    static std::map<std::string, std::weak_ptr<SqliteWriter>> registry;
    const std::lock_guard<std::mutex> guard(registryMutex);
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = registry[key];
    auto writer = slot.lock();
    if (!writer) {
        writer = std::make_shared<SqliteWriter>(key + "-wal");
        slot = writer;
    }
    return writer;
}

void SqliteWriter::SyncLog() const {
    // Opened for each sync: the log is made anew when the last connection closes. A log that is gone
    // was checkpointed into the database file, which SQLite syncs when it checkpoints.
    const int fd = ::open(_logPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return;
        throw std::runtime_error("cannot open " + _logPath + " to sync it: " + std::strerror(errno));
    }
    const int rc = ::fdatasync(fd);
    const int syncError = errno;
    ::close(fd);
    if (rc != 0) throw std::runtime_error("cannot sync " + _logPath + ": " + std::strerror(syncError));
}

void SqliteWriter::WaitDurable(std::uint64_t number) {
    std::unique_lock<std::mutex> lock(_syncMutex);
    while (_durable < number) {
        if (_syncing) {
            _synced.wait(lock);
            continue;
        }
        // This caller syncs for every commit made so far; their data is already in the log.
        _syncing = true;
        const std::uint64_t covered = _committed;
        lock.unlock();
        bool ok = true;
        std::string failure;
        try {
            SyncLog();
        } catch (const std::exception& e) {
            ok = false;
            failure = e.what();
        }
        lock.lock();
        _syncing = false;
        if (ok && covered > _durable) _durable = covered;
        _synced.notify_all();
        if (!ok) throw std::runtime_error(failure);
    }
}

}  // namespace Match3::Server
