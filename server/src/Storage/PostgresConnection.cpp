// PostgreSQL backend.
#include "Storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cstdlib>
#include <memory>

namespace Match3::Server {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

DbError ErrorOf(const PGresult* result, PGconn* conn) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    const std::string code = state ? state : "";
    // A session that is gone, or a server shutting down or starting (57P01-57P03, class 08).
    if (PQstatus(conn) != CONNECTION_OK || code.starts_with("57P") || code.starts_with("08"))
        return DbError(DbError::Kind::Unavailable, message);
    // 55P03 lock_not_available, 40P01 deadlock, 40001 serialization failure, 57014 statement timeout.
    if (code == "55P03" || code == "40P01" || code == "40001" || code == "57014")
        return DbError(DbError::Kind::Busy, message);
    if (code.starts_with("23")) return DbError(DbError::Kind::Constraint, message);
    return DbError(DbError::Kind::Failure, message);
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
    _conn = PQconnectdb(url.c_str());
    if (PQstatus(_conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(_conn);
        PQfinish(_conn);
        _conn = nullptr;
        throw DbError(DbError::Kind::Unavailable, "cannot connect to PostgreSQL: " + message);
    }
    Configure();
}

PostgresConnection::~PostgresConnection() { PQfinish(_conn); }

void PostgresConnection::Configure() {
    Result result(PQexec(_conn, "SET lock_timeout = '5s'; SET statement_timeout = '15s'; "
                                "SET client_min_messages = warning"));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw ErrorOf(result.get(), _conn);
}

void PostgresConnection::EnsureOpen() {
    if (PQstatus(_conn) == CONNECTION_OK) return;
    // A broken connection has lost any transaction it had; only a fresh statement may reconnect.
    if (_inTransaction) throw DbError(DbError::Kind::Unavailable, "connection to PostgreSQL lost");
    Reopen();
}

void PostgresConnection::Reopen() {
    // A new session knows none of the old one's prepared statements.
    _prepared.clear();
    PQreset(_conn);
    if (PQstatus(_conn) != CONNECTION_OK) throw DbError(DbError::Kind::Unavailable, PQerrorMessage(_conn));
    Configure();
}

bool PostgresConnection::EndedByServer() const {
    if (PQstatus(_conn) != CONNECTION_OK) return true;
    const int fd = PQsocket(_conn);
    if (fd < 0) return true;
    // Nothing is outstanding on an idle session, so anything to read is the server's goodbye (a
    // termination notice) or the closed socket.
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 0) > 0;
}

bool PostgresConnection::Revive() {
    if (_inTransaction || !EndedByServer()) return false;
    Reopen();
    return true;
}

PGresult* PostgresConnection::Run(std::string_view sql, const DbParams& params) {
    EnsureOpen();
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
        }
    }
    const std::string statement(sql);
    const int count = static_cast<int>(params.size());
    const auto exec = [&]() -> PGresult* {
        auto found = _prepared.find(statement);
        if (found == _prepared.end()) {
            if (_prepared.size() >= MaxPrepared)
                return PQexecParams(_conn, statement.c_str(), count, nullptr, values.data(), nullptr, nullptr, 0);
            std::string name = "s" + std::to_string(_prepared.size());
            PGresult* prepared = PQprepare(_conn, name.c_str(), statement.c_str(), count, nullptr);
            // A statement that cannot be prepared fails as its run would, with the same error.
            if (Failed(prepared)) return prepared;
            PQclear(prepared);
            found = _prepared.emplace(statement, std::move(name)).first;
        }
        return PQexecPrepared(_conn, found->second.c_str(), count, values.data(), nullptr, nullptr, 0);
    };
    PGresult* result = exec();
    if (Failed(result) && Retryable(statement)) {
        PQclear(result);
        Reopen();
        result = exec();
    }
    if (Failed(result)) {
        Result owned(result);
        throw ErrorOf(result, _conn);
    }
    return result;
}

bool PostgresConnection::Failed(const PGresult* result) {
    const auto status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

bool PostgresConnection::Retryable(const std::string& statement) const {
    // Only a lost session outside a transaction, and only a statement that changes nothing: a write
    // whose answer was lost may have been applied, so it is never sent twice.
    if (PQstatus(_conn) == CONNECTION_OK || _inTransaction) return false;
    return statement.starts_with("SELECT ") || statement == "BEGIN";
}

std::vector<DbRow> PostgresConnection::Query(std::string_view sql, const DbParams& params) {
    Result result(Run(sql, params));
    const int rowCount = PQntuples(result.get());
    const int columnCount = PQnfields(result.get());
    std::vector<DbRow> rows;
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        std::vector<std::optional<std::string>> columns;
        columns.reserve(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c) {
            if (PQgetisnull(result.get(), r, c)) {
                columns.emplace_back();
            } else {
                columns.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        rows.emplace_back(std::move(columns));
    }
    return rows;
}

std::int64_t PostgresConnection::Execute(std::string_view sql, const DbParams& params) {
    Result result(Run(sql, params));
    const char* affected = PQcmdTuples(result.get());
    return affected && *affected ? std::strtoll(affected, nullptr, 10) : 0;
}

void PostgresConnection::Script(std::string_view sql) {
    EnsureOpen();
    const std::string text(sql);
    Result result(PQexec(_conn, text.c_str()));
    if (Failed(result.get()) && Retryable(text)) {
        Reopen();
        result.reset(PQexec(_conn, text.c_str()));
    }
    if (Failed(result.get())) throw ErrorOf(result.get(), _conn);
}

void PostgresConnection::Begin() {
    Script("BEGIN");
    _inTransaction = true;
}

void PostgresConnection::Commit() {
    // Still inside the transaction while COMMIT runs, so a lost connection is not silently reopened
    // and the COMMIT sent on a fresh session. A failed COMMIT ends the transaction as well.
    struct Ended {
        bool& flag;
        ~Ended() { flag = false; }
    } ended{_inTransaction};
    EnsureOpen();
    Result result(PQexec(_conn, "COMMIT"));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw ErrorOf(result.get(), _conn);
    // A transaction that had failed answers COMMIT with ROLLBACK.
    if (std::string_view(PQcmdStatus(result.get())) != "COMMIT")
        throw DbError(DbError::Kind::Failure, "transaction was rolled back");
}

void PostgresConnection::Rollback() {
    _inTransaction = false;
    if (PQstatus(_conn) == CONNECTION_OK) Script("ROLLBACK");
}

}  // namespace Match3::Server
