// Applies account actions exactly once per (account, id): the check, the change and the stored
// outcome share one transaction, and a repeat of the id replays the first outcome.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "Storage/Database.h"

namespace Match3::Server {

struct ServiceReply {
    int status = 200;
    // The reply body without `ok`; an `error` member on refusals.
    nlohmann::json body = nlohmann::json::object();
};

class ActionService {
public:
    ActionService() = delete;

    static constexpr std::int64_t KeepSeconds = 30LL * 24 * 3600;

    // `action`, `sku` and `id` are already checked for form; `moves` is a win's move list. Throws
    // DbError on storage failures, after which nothing of the action is kept.
    static ServiceReply Run(DbConnection& db, std::int64_t accountId, const std::string& action,
                            const std::string& sku, const std::string& id, std::int64_t now,
                            const std::string& moves = {});
    // 32 lower-case hex digits.
    static bool ValidId(const std::string& id);
    // Forgets outcomes older than the keeping time.
    static std::int64_t Prune(DbConnection& db, std::int64_t now);
};

}  // namespace Match3::Server
