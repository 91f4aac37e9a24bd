// PostgreSQL backend through libpq. Each session waits at most 5 s for a row lock, so a request that
// queues behind a long one is answered 503 instead of hanging. A session the server ended (a restart)
// is reopened before its next use, and a read or BEGIN that finds it lost is sent once more on the
// reopened one. Statements are prepared once per session, so the server parses and plans each text once.
#pragma once

#include <map>
#include <string>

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
    void Script(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool Revive() override;

private:
    // Distinct statement texts prepared per session; texts beyond are run unprepared.
    static constexpr std::size_t MaxPrepared = 256;

    pg_result* Run(std::string_view sql, const DbParams& params);
    static bool Failed(const pg_result* result);
    bool Retryable(const std::string& statement) const;
    bool EndedByServer() const;
    void EnsureOpen();
    void Reopen();
    void Configure();

    pg_conn* _conn = nullptr;
    bool _inTransaction = false;
    std::map<std::string, std::string, std::less<>> _prepared;  // statement text -> name
};

}  // namespace Match3::Server
