// The storage seam: one connection interface that SQLite and PostgreSQL both implement, a pool of
// connections and a transaction guard. Queries are written once, with $1..$N placeholders.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Match3::Server {

// Busy: a lock was not granted in time (the caller answers 503); Constraint: a unique or foreign key
// was violated; Unavailable: the database server cannot be reached or ended the session (the caller
// answers 503); Failure: anything else (disk full, read-only file).
class DbError : public std::runtime_error {
public:
    enum class Kind { Busy, Constraint, Unavailable, Failure };
    DbError(Kind kind, const std::string& message) : std::runtime_error(message), _kind(kind) {}
    Kind kind() const { return _kind; }

private:
    Kind _kind;
};

using DbValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using DbParams = std::vector<DbValue>;

// One statement with its parameters, for Batch().
struct DbStatement {
    std::string sql;
    DbParams params;
};

// One result row; columns as text as the database gave them (NULL is absent).
class DbRow {
public:
    explicit DbRow(std::vector<std::optional<std::string>> columns) : _columns(std::move(columns)) {}
    bool IsNull(std::size_t column) const { return !_columns.at(column).has_value(); }
    std::string Text(std::size_t column) const { return _columns.at(column).value_or(""); }
    std::int64_t Int(std::size_t column) const;

private:
    std::vector<std::optional<std::string>> _columns;
};

enum class Dialect { Sqlite, Postgres };

class DbConnection {
public:
    virtual ~DbConnection() = default;
    virtual Dialect dialect() const = 0;
    // Runs one statement and returns its rows.
    virtual std::vector<DbRow> Query(std::string_view sql, const DbParams& params = {}) = 0;
    // Runs one statement and returns the number of rows it changed.
    virtual std::int64_t Execute(std::string_view sql, const DbParams& params = {}) = 0;
    // Runs the statements in order and returns each one's rows. PostgreSQL sends them together and
    // waits once for all the answers; the first failure throws, and the statements after it do not run.
    virtual std::vector<std::vector<DbRow>> Batch(const std::vector<DbStatement>& statements);
    // A write whose answer nobody reads. Inside a transaction PostgreSQL sends it with the next
    // statement or the COMMIT (whichever comes first), so its error is thrown there; otherwise it
    // runs at once.
    virtual void Defer(std::string_view sql, const DbParams& params = {}) { Execute(sql, params); }
    // Runs statements without parameters (schema scripts).
    virtual void Script(std::string_view sql) = 0;
    // A write transaction: SQLite takes the write lock at once, PostgreSQL locks rows as they are read
    // with ForUpdate().
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Before a kept connection is handed out again: reopens a session the server ended meanwhile (a
    // restart). True when it reopened one; throws DbError (Unavailable) when it cannot.
    virtual bool Revive() { return false; }
    // Times this connection has sent statements and waited for their answers (0 where nothing goes
    // over a network).
    virtual std::int64_t roundTrips() const { return 0; }

    // The row-lock clause to append to a SELECT inside a write transaction.
    std::string_view ForUpdate() const { return dialect() == Dialect::Postgres ? " FOR UPDATE" : ""; }
    std::optional<DbRow> QueryOne(std::string_view sql, const DbParams& params = {});
};

// Where the data lives: a SQLite file path, or a postgresql:// URL.
struct DbTarget {
    Dialect dialect = Dialect::Sqlite;
    std::string location;

    // "postgresql://…" or "postgres://…" selects PostgreSQL; anything else is a SQLite file path.
    static DbTarget Parse(const std::string& text);
    std::string Describe() const;
};

std::unique_ptr<DbConnection> OpenConnection(const DbTarget& target);

// Connections are opened on demand and kept for reuse; a lease returns its connection when it ends,
// unless the connection failed in a way that leaves it unusable.
class Database {
public:
    // At most `limit` connections are open at once; a caller beyond that waits for one to come back.
    explicit Database(DbTarget target, int limit = 16) : _target(std::move(target)), _limit(limit) {}

    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<DbConnection> connection)
            : _owner(&owner), _connection(std::move(connection)) {}
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) noexcept = default;
        ~Lease();
        DbConnection& operator*() const { return *_connection; }
        DbConnection* operator->() const { return _connection.get(); }

    private:
        Database* _owner;
        std::unique_ptr<DbConnection> _connection;
    };

    Lease Acquire();
    const DbTarget& target() const { return _target; }
    // An outage is reported once: true for the first failure to reach the database since it was last
    // reached. The pool ends the outage when it next opens or reopens a session.
    bool BeginOutage() { return !_outage.exchange(true); }

private:
    void Release(std::unique_ptr<DbConnection> connection);
    void Reached();

    DbTarget _target;
    int _limit;
    int _open = 0;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<DbConnection>> _idle;
    std::atomic<bool> _outage{false};
};

// Rolls back unless committed; Begin() runs in the constructor.
class Transaction {
public:
    explicit Transaction(DbConnection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void Commit();

private:
    DbConnection& _connection;
    bool _open = true;
};

}  // namespace Match3::Server
