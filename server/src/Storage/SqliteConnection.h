// SQLite backend: one file in WAL mode, foreign keys on, and a 5 s wait for the write lock. Within the
// process writers queue on the file's SqliteWriter (a transaction holds its lock from Begin to Commit
// or Rollback, a write outside one for its statement), and a commit returns once the log holding it is
// synced, by that writer's grouped sync (without WAL, by SQLite's full sync of each commit).
// Placeholders $N are rewritten to SQLite's ?N; statements are prepared once per connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Storage/Database.h"

#include "Storage/SqliteWriter.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Match3::Server {

class SqliteConnection final : public DbConnection {
public:
    // Scratch: a file whose loss in a crash costs nothing (shared counters); its commits are not synced.
    enum class Durability { Synced, Scratch };
    explicit SqliteConnection(const std::string& path, Durability durability = Durability::Synced);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Dialect dialect() const override { return Dialect::Sqlite; }
    std::vector<DbRow> Query(std::string_view sql, const DbParams& params) override;
    std::int64_t Execute(std::string_view sql, const DbParams& params) override;
    void Script(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;

    // "$1" becomes "?1" outside quoted text.
    static std::string RewritePlaceholders(std::string_view sql);

private:
    // As long as SQLite's own busy timeout.
    static constexpr std::chrono::milliseconds WriteWait{5000};

    sqlite3_stmt* Prepare(std::string_view sql);
    // The file's writer lock within WriteWait, else a Busy error.
    std::unique_lock<std::timed_mutex> TakeWriteLock() const;
    // After a commit made under `write`: releases it, then waits until the commit is on the disk.
    void FinishWrite(std::unique_lock<std::timed_mutex>& write) const;
    [[noreturn]] void Fail(int code, const std::string& what) const;

    sqlite3* _db = nullptr;
    std::shared_ptr<SqliteWriter> _writer;
    bool _groupSync = false;  // the log is in WAL mode and synced by the writer, not by each commit
    std::unique_lock<std::timed_mutex> _transactionWrite;  // held from Begin to Commit or Rollback
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};

}  // namespace Match3::Server
