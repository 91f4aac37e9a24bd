// The requests granted to each account in each second, shared by every server process on one
// database. It is scratch data: PostgreSQL keeps it in an unlogged table of the same database, SQLite
// in an unsynced file beside the database file, so counting never waits for a disk sync and a crash
// loses nothing but the counts of the current second.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Storage/Database.h"

namespace Match3::Server {

class RequestCounts {
public:
    struct Ask {
        std::int64_t account = 0;
        std::int64_t second = 0;
        int count = 0;
    };
    struct Grant {
        std::int64_t account = 0;
        std::int64_t second = 0;
        int granted = 0;  // what this ask got
        int total = 0;    // what the account's second has granted in all, this ask included
    };

    // Where the counts of a database live; empty for an in-memory SQLite database, which no other
    // process can share.
    static std::optional<DbTarget> For(const DbTarget& database);

    // The connection is opened at the first use, and again at the use after a failure.
    explicit RequestCounts(DbTarget target) : _target(std::move(target)) {}

    // Grants each ask what is left of `limit` in its account's second, all in one transaction; the
    // grants in the order of the asks. Throws DbError.
    std::vector<Grant> Take(const std::vector<Ask>& asks, int limit);
    // Forgets the seconds before `second`.
    void Prune(std::int64_t second);

    const DbTarget& target() const { return _target; }

private:
    DbConnection& Connection();
    template <typename Work>
    auto Guarded(Work&& work);

    DbTarget _target;
    std::unique_ptr<DbConnection> _connection;
};

}  // namespace Match3::Server
