// PostgreSQL backend through libpq. Each session waits at most 5 s for a row lock, so a request that
// queues behind a long one is answered 503 instead of hanging. A session the server ended (a restart)
// is reopened before its next use, and a read, or a transaction's opening statements up to its COMMIT,
// that find it lost are sent once more on the reopened one. Statements are prepared once per session, so the server parses and plans each text once.
// Statements go out in libpq's pipeline mode: a BEGIN waits to be sent with the transaction's first
// statement, deferred writes with the next statement or the COMMIT, a batch all at once, and a text's
// preparation with its first run, so each of those costs one round trip to the server.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Storage/Database.h"

struct pg_conn;
struct pg_result;

namespace Match3::Server {

class PostgresConnection final : public DbConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    Dialect dialect() const override { return Dialect::Postgres; }
    std::vector<DbRow> Query(std::string_view sql, const DbParams& params) override;
    std::int64_t Execute(std::string_view sql, const DbParams& params) override;
    std::vector<std::vector<DbRow>> Batch(const std::vector<DbStatement>& statements) override;
    void Defer(std::string_view sql, const DbParams& params) override;
    void Script(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool Revive() override;
    std::int64_t roundTrips() const override { return _roundTrips; }

private:
    // Distinct statement texts prepared per session; texts beyond are run unprepared.
    static constexpr std::size_t MaxPrepared = 256;

    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    // A statement to send; both point into storage that outlives the exchange.
    struct Outgoing {
        const std::string* sql;
        const DbParams* params;
    };
    struct Answers {
        std::vector<Result> results;   // one per statement sent; empty where it did not run
        std::optional<DbError> error;  // the first failure
    };

    // Sends the pending BEGIN and deferred writes, then `statements`, and returns the results of
    // `statements`. Throws the first failure.
    std::vector<Result> Exchange(const std::vector<Outgoing>& statements);
    // One pipeline: every statement sent, one sync, every answer read.
    Answers Pipeline(const std::vector<Outgoing>& statements);
    static bool Failed(const pg_result* result);
    bool Retryable(const std::string& statement) const;
    bool EndedByServer() const;
    void EnsureOpen();
    void Reopen();
    void Configure();

    pg_conn* _conn = nullptr;
    bool _inTransaction = false;
    bool _beginPending = false;  // Begin() was called and BEGIN is not sent yet
    std::vector<DbStatement> _deferred;
    std::int64_t _roundTrips = 0;
    std::map<std::string, std::string, std::less<>> _prepared;  // statement text -> name
};

}  // namespace Match3::Server
