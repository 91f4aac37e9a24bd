// PostgreSQL backend.
#include "Storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cstdlib>
#include <memory>

namespace Match3::Server {

namespace {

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
    ++_roundTrips;
    Result result(PQexec(_conn, "SET lock_timeout = '5s'; SET statement_timeout = '15s'; "
                                "SET client_min_messages = warning"));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw ErrorOf(result.get(), _conn);
}

void PostgresConnection::EnsureOpen() {
    if (PQstatus(_conn) == CONNECTION_OK) return;
    // A broken connection has lost any transaction it had sent; only a fresh statement may reconnect.
    if (_inTransaction && !_beginPending) throw DbError(DbError::Kind::Unavailable, "connection to PostgreSQL lost");
    Reopen();
}

void PostgresConnection::Reopen() {
    // A new session knows none of the old one's prepared statements.
    _prepared.clear();
    PQreset(_conn);
    if (PQstatus(_conn) != CONNECTION_OK) throw DbError(DbError::Kind::Unavailable, PQerrorMessage(_conn));
    if (PQpipelineStatus(_conn) != PQ_PIPELINE_OFF) PQexitPipelineMode(_conn);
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

void PostgresConnection::ResultDeleter::operator()(PGresult* result) const { PQclear(result); }

PostgresConnection::Answers PostgresConnection::Pipeline(const std::vector<Outgoing>& statements) {
    Answers answers;
    answers.results.resize(statements.size());
    if (PQenterPipelineMode(_conn) != 1) {
        answers.error = ErrorOf(nullptr, _conn);
        return answers;
    }
    ++_roundTrips;
    // The answers to come, in order: a statement's preparation (with the name kept once it succeeds)
    // or its run.
    struct Expected {
        std::size_t statement;
        std::string prepares;
    };
    std::vector<Expected> expected;
    std::map<std::string, std::string, std::less<>> preparing;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    bool sent = true;
    for (std::size_t i = 0; i < statements.size() && sent; ++i) {
        const std::string& sql = *statements[i].sql;
        const DbParams& params = *statements[i].params;
        texts.assign(params.size(), {});
        values.assign(params.size(), nullptr);
        for (std::size_t p = 0; p < params.size(); ++p) {
            if (const auto* number = std::get_if<std::int64_t>(&params[p])) {
                texts[p] = std::to_string(*number);
                values[p] = texts[p].c_str();
            } else if (const auto* text = std::get_if<std::string>(&params[p])) {
                values[p] = text->c_str();
            }
        }
        const int count = static_cast<int>(params.size());
        const std::string* name = nullptr;
        if (const auto found = _prepared.find(sql); found != _prepared.end()) {
            name = &found->second;
        } else if (const auto queued = preparing.find(sql); queued != preparing.end()) {
            name = &queued->second;
        } else if (_prepared.size() + preparing.size() < MaxPrepared) {
            std::string fresh = "s" + std::to_string(_prepared.size() + preparing.size());
            sent = PQsendPrepare(_conn, fresh.c_str(), sql.c_str(), count, nullptr) == 1;
            if (!sent) break;
            expected.push_back({i, fresh});
            name = &preparing.emplace(sql, std::move(fresh)).first->second;
        }
        sent = name ? PQsendQueryPrepared(_conn, name->c_str(), count, values.data(), nullptr, nullptr, 0) == 1
                    : PQsendQueryParams(_conn, sql.c_str(), count, nullptr, values.data(), nullptr, nullptr, 0) == 1;
        if (sent) expected.push_back({i, {}});
    }
    if (sent) sent = PQpipelineSync(_conn) == 1;
    if (sent) {
        for (const Expected& answer : expected) {
            Result result(PQgetResult(_conn));
            if (!result) break;
            // Each answer ends with a null result.
            while (PGresult* more = PQgetResult(_conn)) PQclear(more);
            const auto status = PQresultStatus(result.get());
            if (status == PGRES_PIPELINE_ABORTED) continue;
            if (Failed(result.get())) {
                if (!answers.error) answers.error = ErrorOf(result.get(), _conn);
                continue;
            }
            if (!answer.prepares.empty()) {
                _prepared.emplace(*statements[answer.statement].sql, answer.prepares);
            } else {
                answers.results[answer.statement] = std::move(result);
            }
        }
        if (PQstatus(_conn) == CONNECTION_OK) {
            Result sync(PQgetResult(_conn));
            if (PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC && !answers.error)
                answers.error = DbError(DbError::Kind::Failure, "PostgreSQL pipeline out of step");
        }
    }
    if (PQstatus(_conn) != CONNECTION_OK && !answers.error) answers.error = ErrorOf(nullptr, _conn);
    // A broken session stays in pipeline mode until it is reopened.
    if (PQstatus(_conn) == CONNECTION_OK && PQexitPipelineMode(_conn) != 1 && !answers.error)
        answers.error = DbError(DbError::Kind::Failure, PQerrorMessage(_conn));
    return answers;
}

std::vector<PostgresConnection::Result> PostgresConnection::Exchange(const std::vector<Outgoing>& statements) {
    static const std::string begin = "BEGIN";
    static const DbParams none;
    EnsureOpen();
    std::vector<Outgoing> queue;
    queue.reserve(1 + _deferred.size() + statements.size());
    const bool opens = _beginPending;
    if (opens) queue.push_back({&begin, &none});
    for (const DbStatement& write : _deferred) queue.push_back({&write.sql, &write.params});
    queue.insert(queue.end(), statements.begin(), statements.end());
    if (queue.empty()) return {};
    // A lost session is tried once more on a fresh one when nothing sent can have lasted: reads outside
    // a transaction, or a transaction this exchange began and does not commit (the server rolled it
    // back with the session). A write whose answer was lost may have been applied, so it is never sent
    // twice.
    bool reads = !_inTransaction && !statements.empty();
    bool commits = false;
    for (const Outgoing& statement : statements) {
        reads = reads && statement.sql->starts_with("SELECT ");
        commits = commits || *statement.sql == "COMMIT";
    }
    const bool rereadable = reads || (opens && !commits);
    Answers answers = Pipeline(queue);
    if (answers.error && rereadable && PQstatus(_conn) != CONNECTION_OK) {
        Reopen();
        answers = Pipeline(queue);
    }
    _beginPending = false;
    _deferred.clear();
    if (answers.error) throw *answers.error;
    const auto first = answers.results.end() - static_cast<std::ptrdiff_t>(statements.size());
    return {std::make_move_iterator(first), std::make_move_iterator(answers.results.end())};
}

bool PostgresConnection::Failed(const PGresult* result) {
    const auto status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

bool PostgresConnection::Retryable(const std::string& statement) const {
    // Only a lost session outside a transaction, and only a statement that changes nothing: a write
    // whose answer was lost may have been applied, so it is never sent twice.
    if (PQstatus(_conn) == CONNECTION_OK || _inTransaction) return false;
    return statement.starts_with("SELECT ");
}

namespace {

std::vector<DbRow> RowsOf(const PGresult* result) {
    const int rowCount = PQntuples(result);
    const int columnCount = PQnfields(result);
    std::vector<DbRow> rows;
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        std::vector<std::optional<std::string>> columns;
        columns.reserve(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c) {
            if (PQgetisnull(result, r, c)) {
                columns.emplace_back();
            } else {
                columns.emplace_back(
                    std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c))));
            }
        }
        rows.emplace_back(std::move(columns));
    }
    return rows;
}

}  // namespace

std::vector<DbRow> PostgresConnection::Query(std::string_view sql, const DbParams& params) {
    const std::string text(sql);
    const auto results = Exchange({{&text, &params}});
    return RowsOf(results.front().get());
}

std::int64_t PostgresConnection::Execute(std::string_view sql, const DbParams& params) {
    const std::string text(sql);
    const auto results = Exchange({{&text, &params}});
    const char* affected = PQcmdTuples(results.front().get());
    return affected && *affected ? std::strtoll(affected, nullptr, 10) : 0;
}

std::vector<std::vector<DbRow>> PostgresConnection::Batch(const std::vector<DbStatement>& statements) {
    std::vector<Outgoing> outgoing;
    outgoing.reserve(statements.size());
    for (const DbStatement& statement : statements) outgoing.push_back({&statement.sql, &statement.params});
    std::vector<std::vector<DbRow>> rows;
    rows.reserve(statements.size());
    for (const Result& result : Exchange(outgoing)) rows.push_back(RowsOf(result.get()));
    return rows;
}

void PostgresConnection::Defer(std::string_view sql, const DbParams& params) {
    if (!_inTransaction) {
        Execute(sql, params);
        return;
    }
    _deferred.push_back({std::string(sql), params});
}

void PostgresConnection::Script(std::string_view sql) {
    // What waits to be sent goes first, in its own pipeline.
    if (_beginPending || !_deferred.empty()) Exchange({});
    EnsureOpen();
    const std::string text(sql);
    ++_roundTrips;
    Result result(PQexec(_conn, text.c_str()));
    if (Failed(result.get()) && Retryable(text)) {
        Reopen();
        ++_roundTrips;
        result.reset(PQexec(_conn, text.c_str()));
    }
    if (Failed(result.get())) throw ErrorOf(result.get(), _conn);
}

void PostgresConnection::Begin() {
    // Sent with the transaction's first statement.
    _inTransaction = true;
    _beginPending = true;
    _deferred.clear();
}

void PostgresConnection::Commit() {
    // Still inside the transaction while COMMIT runs, so a lost connection is not silently reopened
    // and the COMMIT sent on a fresh session. A failed COMMIT ends the transaction as well.
    struct Ended {
        bool& flag;
        ~Ended() { flag = false; }
    } ended{_inTransaction};
    // Nothing sent: there is nothing to commit.
    if (_beginPending && _deferred.empty()) {
        _beginPending = false;
        return;
    }
    static const std::string commit = "COMMIT";
    static const DbParams none;
    const auto results = Exchange({{&commit, &none}});
    // A transaction that had failed answers COMMIT with ROLLBACK.
    if (std::string_view(PQcmdStatus(results.front().get())) != "COMMIT")
        throw DbError(DbError::Kind::Failure, "transaction was rolled back");
}

void PostgresConnection::Rollback() {
    _inTransaction = false;
    _deferred.clear();
    const bool begun = !_beginPending;
    _beginPending = false;
    // Only a transaction the server holds (open, or failed and waiting for its end) needs the ROLLBACK.
    if (begun && PQstatus(_conn) == CONNECTION_OK && PQtransactionStatus(_conn) != PQTRANS_IDLE) Script("ROLLBACK");
}

}  // namespace Match3::Server
