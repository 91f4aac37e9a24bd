// SQLite backend.
#include "Storage/SqliteConnection.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>


namespace Match3::Server {

namespace {

// Runs the storage interface on one SQLite handle: a statement's text is compiled once, kept, and
// stepped through Query, which Execute builds on. Writers queue on the lock held by _writer before
// they touch SQLite's own: Query takes it for a lone write, Begin for a transaction that lasts
// until Commit or Rollback. With _groupSync set, a finished commit takes a number under that lock,
// releases it, and returns only once that number is reported durable.
constexpr std::chrono::milliseconds BusyTimeout{5000};

// Extended codes carry the primary code in the low byte: SQLITE_CONSTRAINT_UNIQUE is 2067, and
// 2067 & 0xff is 19, SQLITE_CONSTRAINT.
DbError::Kind KindOf(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return DbError::Kind::Busy;
        case SQLITE_CONSTRAINT: return DbError::Kind::Constraint;
        default: return DbError::Kind::Failure;
    }
}

// Resets a statement when the step loop ends, however it ends.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        // The return code is ignored because it only repeats the error the step already reported.
        sqlite3_reset(statement);
        // A reset keeps the bound values, so without this a later run that binds fewer parameters
        // would see the old ones instead of NULL.
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, Durability durability) : _writer(SqliteWriter::For(path)) {
    // NOMUTEX turns off SQLite's own locking of the handle, so one connection must not be used by
    // two threads at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; it is null only when SQLite could not allocate it.
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw DbError(DbError::Kind::Failure, "cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, static_cast<int>(BusyTimeout.count()));
    try {
        // The mode SQLite settled on: a file that cannot take WAL (in memory) keeps its own journal.
        std::string mode;
        char* message = nullptr;
        const auto setMode = [this, &mode, &message] {
            return sqlite3_exec(
                _db, "PRAGMA journal_mode=WAL",
                [](void* out, int columns, char** values, char**) {
                    if (columns > 0 && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
                    return 0;
                },
                &mode, &message);
        };
        // Switching a file to WAL needs it to itself for a moment; processes opening one file together
        // can meet there without the busy handler being asked, so a busy answer is tried again.
        int modeRc = setMode();
        // The deadline is checked only between attempts, so one begun just before it can still run
        // its course.
        for (auto until = std::chrono::steady_clock::now() + BusyTimeout;
             KindOf(modeRc) == DbError::Kind::Busy && std::chrono::steady_clock::now() < until; modeRc = setMode()) {
            sqlite3_free(message);
            message = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (modeRc != SQLITE_OK) {
            const std::string error = message ? message : sqlite3_errstr(modeRc);
            sqlite3_free(message);
            throw DbError(KindOf(modeRc), "journal mode: " + error);
        }
        // In WAL mode NORMAL leaves the log unsynced at commit; FinishWrite syncs it before any reply.
        _groupSync = mode == "wal" && durability == Durability::Synced;
        if (durability == Durability::Scratch) Script("PRAGMA synchronous=OFF; PRAGMA foreign_keys=ON;");
        else if (_groupSync) Script("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        else Script("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a handle that still has prepared ones.
    for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_close(_db);
}

void SqliteConnection::Fail(int code, const std::string& what) const {
    // sqlite3_errmsg describes the latest call on the handle, so this must run before any other
    // call, including the reset in Query.
    throw DbError(KindOf(code), what + ": " + sqlite3_errmsg(_db));
}

// Turns $1 into ?1, outside quotes only. SQLite would treat $1 as a name and number it by first
// appearance, so in "VALUES ($2, $1)" the first value would land on $2; ?N fixes the index. A
// doubled quote closes and reopens the string, so 'it''s $5' stays as it is.
std::string SqliteConnection::RewritePlaceholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '$') {
            c = '?';
        }
        out.push_back(c);
    }
    return out;
}

// The map is keyed by the text before rewriting and keeps each statement until the connection
// closes, so varying values belong in the parameters. Only the first statement of a text is
// compiled.
sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql) {
    if (auto found = _statements.find(sql); found != _statements.end()) return found->second;
    const std::string text = RewritePlaceholders(sql);
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(_db, text.c_str(), static_cast<int>(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "prepare");
    _statements.emplace(std::string(sql), statement);
    return statement;
}

std::unique_lock<std::timed_mutex> SqliteConnection::TakeWriteLock() const {
    std::unique_lock<std::timed_mutex> lock(_writer->Lock(), WriteWait);
    if (!lock.owns_lock()) throw DbError(DbError::Kind::Busy, "database is locked: another write took too long");
    return lock;
}

void SqliteConnection::FinishWrite(std::unique_lock<std::timed_mutex>& write) const {
    if (!_groupSync) {
        write.unlock();
        return;
    }
    // Numbered while the lock is still held, so numbers follow commit order; the wait comes after
    // the unlock so that other writers can commit meanwhile.
    const std::uint64_t number = _writer->Committed();
    write.unlock();
    try {
        _writer->WaitDurable(number);
    } catch (const std::exception& e) {
        // The commit has already taken effect here, so this error does not mean the write was
        // undone.
        throw DbError(DbError::Kind::Failure, std::string("commit not made durable: ") + e.what());
    }
}

std::vector<DbRow> SqliteConnection::Query(std::string_view sql, const DbParams& params) {
    sqlite3_stmt* statement = Prepare(sql);
    // A write outside a transaction holds the writer lock for its own statement and its commit.
    std::unique_lock<std::timed_mutex> write;
    // Autocommit is off inside a transaction, where Begin already holds this lock; taking it again
    // on the same thread is not allowed.
    if (sqlite3_get_autocommit(_db) && !sqlite3_stmt_readonly(statement)) write = TakeWriteLock();
    std::vector<DbRow> rows;
    {
        // Declared after the lock, so on an error the statement is reset before the lock is
        // released.
        StatementReset reset{statement};
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            int rc = SQLITE_OK;
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                       SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_null(statement, index);
            }
            if (rc != SQLITE_OK) Fail(rc, "bind");
        }
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail(rc, "step");
            const int count = sqlite3_column_count(statement);
            std::vector<std::optional<std::string>> columns;
            columns.reserve(static_cast<std::size_t>(count));
            for (int c = 0; c < count; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    columns.emplace_back();
                    continue;
                }
                // The text is fetched before its length, because the fetch may convert the value:
                // an integer 42 becomes "42", 2 bytes. The explicit length keeps embedded zero
                // bytes.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                columns.emplace_back(
                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
            }
            rows.emplace_back(std::move(columns));
        }
    }
    // Reset: the statement's own transaction has ended.
    if (write.owns_lock()) FinishWrite(write);
    return rows;
}

std::int64_t SqliteConnection::Execute(std::string_view sql, const DbParams& params) {
    Query(sql, params);
    // Counts the rows of the latest INSERT, UPDATE or DELETE, without those changed by triggers or
    // foreign key actions.
    return sqlite3_changes64(_db);
}

void SqliteConnection::Script(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    // Runs the statements in order and stops at the first error; it takes no writer lock of its
    // own.
    const int rc = sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw DbError(KindOf(rc), "script: " + error);
    }
}

void SqliteConnection::Begin() {
    std::unique_lock<std::timed_mutex> write = TakeWriteLock();
    Script("BEGIN IMMEDIATE");
    // Kept only once BEGIN has succeeded; if it throws, the local lock is released on the way out.
    _transactionWrite = std::move(write);
}

void SqliteConnection::Commit() {
    try {
        Script("COMMIT");
    } catch (...) {
        // A failed COMMIT may leave the transaction open for the caller's rollback, which releases it.
        if (sqlite3_get_autocommit(_db) && _transactionWrite.owns_lock()) _transactionWrite.unlock();
        throw;
    }
    if (!_transactionWrite.owns_lock()) return;
    // Moved out first, so the member is empty even if the wait throws; a Rollback after that finds
    // autocommit on and does nothing.
    std::unique_lock<std::timed_mutex> write = std::move(_transactionWrite);
    FinishWrite(write);
}

void SqliteConnection::Rollback() {
    // Released however the rollback ends: SQLite rolls back by itself when ROLLBACK cannot run.
    std::unique_lock<std::timed_mutex> write = std::move(_transactionWrite);
    // Autocommit is already on if BEGIN never ran or SQLite ended the transaction itself, and
    // ROLLBACK would then fail.
    if (!sqlite3_get_autocommit(_db)) Script("ROLLBACK");
}

}  // namespace Match3::Server
