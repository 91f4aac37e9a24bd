// The shared request counts: table, grants and pruning.
#include "Storage/RequestCounts.h"

#include <algorithm>

#include "Storage/PostgresConnection.h"
#include "Storage/SqliteConnection.h"

namespace Match3::Server {

namespace {

// A grant is capped at what is left of the limit; `last_grant` tells the ask what this statement
// added (the right-hand sides of SET all read the row as it was). The ask itself is at most the limit.
constexpr const char* TakeSql =
    "INSERT INTO request_counts (account_id, second, granted, last_grant) VALUES ($1, $2, $3, $3) "
    "ON CONFLICT (account_id, second) DO UPDATE SET "
    "granted = CASE WHEN request_counts.granted + excluded.granted > $4 THEN $4 "
    "ELSE request_counts.granted + excluded.granted END, "
    "last_grant = CASE WHEN request_counts.granted + excluded.granted > $4 THEN $4 - request_counts.granted "
    "ELSE excluded.granted END "
    "RETURNING last_grant, granted";

}  // namespace

std::optional<DbTarget> RequestCounts::For(const DbTarget& database) {
    if (database.dialect == Dialect::Postgres) return database;
    const std::string& path = database.location;
    if (path.empty() || path == ":memory:" || path.starts_with("file:")) return std::nullopt;
    return DbTarget{Dialect::Sqlite, path + "-requests"};
}

DbConnection& RequestCounts::Connection() {
    if (_connection) return *_connection;
    std::unique_ptr<DbConnection> opened;
    if (_target.dialect == Dialect::Postgres) {
        opened = std::make_unique<PostgresConnection>(_target.location);
        Transaction transaction(*opened);
        // Two processes creating the table at one moment would collide in the catalogue.
        opened->Query("SELECT pg_advisory_xact_lock(7413003)");
        opened->Script("CREATE UNLOGGED TABLE IF NOT EXISTS request_counts (account_id BIGINT NOT NULL, "
                       "second BIGINT NOT NULL, granted BIGINT NOT NULL, last_grant BIGINT NOT NULL, "
                       "PRIMARY KEY (account_id, second))");
        transaction.Commit();
    } else {
        opened = std::make_unique<SqliteConnection>(_target.location, SqliteConnection::Durability::Scratch);
        opened->Script("CREATE TABLE IF NOT EXISTS request_counts (account_id INTEGER NOT NULL, "
                       "second INTEGER NOT NULL, granted INTEGER NOT NULL, last_grant INTEGER NOT NULL, "
                       "PRIMARY KEY (account_id, second)) WITHOUT ROWID");
    }
    _connection = std::move(opened);
    return *_connection;
}

// A connection that failed is dropped, so the next use opens a fresh one.
template <typename Work>
auto RequestCounts::Guarded(Work&& work) {
    try {
        return work(Connection());
    } catch (...) {
        _connection.reset();
        throw;
    }
}

std::vector<RequestCounts::Grant> RequestCounts::Take(const std::vector<Ask>& asks, int limit) {
    return Guarded([&](DbConnection& db) {
        // All the asks go to the database at once.
        std::vector<DbStatement> statements;
        statements.reserve(asks.size() + 1);
        // Counts are scratch: the commit need not wait for the log to reach the disk.
        const bool postgres = db.dialect() == Dialect::Postgres;
        if (postgres) statements.push_back({"SET LOCAL synchronous_commit = off", {}});
        for (const Ask& ask : asks) {
            const std::int64_t count = std::clamp(ask.count, 0, limit);
            statements.push_back({TakeSql, {ask.account, ask.second, count, std::int64_t{limit}}});
        }
        Transaction transaction(db);
        const auto results = db.Batch(statements);
        std::vector<Grant> grants;
        grants.reserve(asks.size());
        for (std::size_t i = 0; i < asks.size(); ++i) {
            const auto& rows = results[i + (postgres ? 1 : 0)];
            if (rows.empty()) throw DbError(DbError::Kind::Failure, "request count not returned");
            grants.push_back({asks[i].account, asks[i].second, static_cast<int>(rows.front().Int(0)),
                              static_cast<int>(rows.front().Int(1))});
        }
        transaction.Commit();
        return grants;
    });
}

void RequestCounts::Prune(std::int64_t second) {
    Guarded([&](DbConnection& db) { return db.Execute("DELETE FROM request_counts WHERE second < $1", {second}); });
}

}  // namespace Match3::Server
