// Connection pool, transaction guard and the pieces shared by both database backends.
#include "Storage/Database.h"

#include <charconv>
#include <chrono>

#include "Log.h"
#include "Storage/PostgresConnection.h"
#include "Storage/SqliteConnection.h"

namespace Match3::Server {

// Lends out a limited number of database connections and rolls back transactions left uncommitted.
// Acquire takes an idle connection or reserves a slot for a new one, and the Lease it returns
// gives the connection back through Release when destroyed. The open count covers idle and lent
// connections alike, so it drops only when opening or reviving fails.
std::int64_t DbRow::Int(std::size_t column) const {
    const auto& value = _columns.at(column);
    // NULL reads as 0, so a caller that must tell them apart cannot use this method for it.
    if (!value) return 0;
    std::int64_t result = 0;
    const char* end = value->data() + value->size();
    auto [ptr, ec] = std::from_chars(value->data(), end, result);
    // The whole text must be a number in range: "12a" stops before the end, and an empty or
    // overflowing value sets the error code.
    if (ec != std::errc() || ptr != end) throw DbError(DbError::Kind::Failure, "not an integer column: " + *value);
    return result;
}

std::optional<DbRow> DbConnection::QueryOne(std::string_view sql, const DbParams& params) {
    auto rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<std::vector<DbRow>> DbConnection::Batch(const std::vector<DbStatement>& statements) {
    std::vector<std::vector<DbRow>> results;
    results.reserve(statements.size());
    // Statements run one by one in order, so result i belongs to statement i; if one throws, the
    // results before it are lost to the caller.
    for (const DbStatement& statement : statements) results.push_back(Query(statement.sql, statement.params));
    return results;
}

DbTarget DbTarget::Parse(const std::string& text) {
    if (text.starts_with("postgresql://") || text.starts_with("postgres://")) return {Dialect::Postgres, text};
    return {Dialect::Sqlite, text};
}

std::string DbTarget::Describe() const {
    if (dialect == Dialect::Sqlite) return "sqlite " + location;
    // The URL may carry a password: only its host part is named.
    const auto at = location.rfind('@');
    const auto scheme = location.find("://");
    // "u:p@db/x?y=1" after the scheme becomes "db/x". Without an "@", the 3 skips "://", which
    // Parse has made sure is there.
    std::string host = at != std::string::npos ? location.substr(at + 1) : location.substr(scheme + 3);
    if (const auto query = host.find('?'); query != std::string::npos) host.resize(query);
    return "postgresql " + host;
}

std::unique_ptr<DbConnection> OpenConnection(const DbTarget& target) {
    if (target.dialect == Dialect::Postgres) return std::make_unique<PostgresConnection>(target.location);
    return std::make_unique<SqliteConnection>(target.location);
}

Database::Lease::~Lease() {
    if (_connection && _owner) _owner->Release(std::move(_connection));
}

void Database::Reached() {
    // The exchange reads and clears the flag in one step, so of several threads that get through
    // at once only one logs the return.
    if (_outage.exchange(false)) Log::Line("Database reachable again: " + _target.Describe());
}

Database::Lease Database::Acquire() {
    std::unique_ptr<DbConnection> kept;
    {
        std::unique_lock lock(_mutex);
        if (!_returned.wait_for(lock, std::chrono::seconds(5), [this] { return !_idle.empty() || _open < _limit; }))
            throw DbError(DbError::Kind::Busy, "no database connection free in 5 s");
        if (!_idle.empty()) {
            kept = std::move(_idle.back());
            _idle.pop_back();
        } else {
            // The slot is taken under the lock but the connection is opened after it is released:
            // two threads cannot both claim the last slot, and a slow open does not hold up the
            // others.
            ++_open;
        }
    }
    try {
        if (kept) {
            // A session the server ended while it sat here is reopened before anyone uses it.
            if (kept->Revive()) Reached();
            return Lease(*this, std::move(kept));
        }
        auto opened = OpenConnection(_target);
        Reached();
        return Lease(*this, std::move(opened));
    } catch (...) {
        // Idle or new, the connection was already counted, so its slot is given back and a waiting
        // thread is woken to try.
        std::lock_guard lock(_mutex);
        --_open;
        _returned.notify_one();
        throw;
    }
}

void Database::Release(std::unique_ptr<DbConnection> connection) {
    {
        std::lock_guard lock(_mutex);
        _idle.push_back(std::move(connection));
    }
    _returned.notify_one();
}

// If Begin throws, the object was never constructed and its destructor does not run, so no
// rollback is tried.
Transaction::Transaction(DbConnection& connection) : _connection(connection) { _connection.Begin(); }

Transaction::~Transaction() {
    if (!_open) return;
    try {
        _connection.Rollback();
    } catch (...) {
        // The connection is broken; the database drops the transaction with it.
    }
}

void Transaction::Commit() {
    _connection.Commit();
    // Cleared only once Commit has returned; if it throws, the destructor still rolls back.
    _open = false;
}

}  // namespace Match3::Server
