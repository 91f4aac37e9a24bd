// SQLite backend: one file in WAL mode, full fsync on commit, foreign keys on, and a 5 s wait for the
// write lock. Placeholders $N are rewritten to SQLite's ?N; statements are prepared once per connection.
#pragma once

#include <map>
#include <string>

#include "Storage/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Match3::Server {

class SqliteConnection final : public DbConnection {
public:
    explicit SqliteConnection(const std::string& path);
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
    sqlite3_stmt* Prepare(std::string_view sql);
    [[noreturn]] void Fail(int code, const std::string& what) const;

    sqlite3* _db = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};

}  // namespace Match3::Server
