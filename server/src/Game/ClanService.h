// Clans (create, join, leave, claim a shared chest) and the community reply. Every clan operation is
// checked and applied in one transaction; locks are taken account first, clan second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Economy/Catalogue.h"
#include "Game/ActionService.h"
#include "Storage/Database.h"

namespace Match3::Server {

class ClanService {
public:
    ClanService() = delete;

    static constexpr int MaxMembers = Economy::Catalogue::ClanSize;

    // The trimmed name when it is ClanNameMin to ClanNameMax letters, digits, spaces, "-" or "_"; empty otherwise.
    static std::optional<std::string> CleanName(const std::string& name);
    // The catalogue's chest reward for `step`; 0 for any other step.
    static int ChestPay(std::int64_t step);

    static ServiceReply Create(DbConnection& db, std::int64_t accountId, const std::string& name, std::int64_t now);
    static ServiceReply Join(DbConnection& db, std::int64_t accountId, std::int64_t clanId, std::int64_t now);
    static ServiceReply Leave(DbConnection& db, std::int64_t accountId, std::int64_t now);
    static ServiceReply Claim(DbConnection& db, std::int64_t accountId, std::int64_t step, std::int64_t now);

    // Inside an action's transaction: a won level counts for the player and the player's clan.
    static void CountWin(DbConnection& db, std::int64_t accountId);

    static nlohmann::json Community(DbConnection& db, std::int64_t accountId);
};

}  // namespace Match3::Server
