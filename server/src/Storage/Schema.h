// The one schema of the server, as numbered migrations that run at start, under a lock, so several
// processes starting together on one PostgreSQL database apply each migration once.
#pragma once

#include "Storage/Database.h"

namespace Match3::Server {

class Schema {
public:
    Schema() = delete;
    // Brings the database up to the newest version; returns that version.
    static int Migrate(DbConnection& connection);
    static int Newest();
};

}  // namespace Match3::Server
