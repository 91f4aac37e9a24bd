// One player's server-side state, as stored in the accounts table, and its profile JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Economy/Catalogue.h"
#include "Economy/Inventory.h"
#include "Storage/Database.h"

namespace Match3::Server {

struct Account {
    std::int64_t id = 0;
    std::string username;
    std::string role = "player";
    std::string daily;
    std::int32_t diamonds = Economy::Catalogue::StartingDiamonds;
    std::int32_t lives = Economy::Catalogue::Capacity;
    std::int64_t nextLife = 0;
    std::int32_t level = 1;
    std::int32_t wins = 0;
    std::int32_t stars = 0;
    std::int32_t streak = 0;
    std::int32_t renovations = 0;
    std::int32_t chests = 0;
    bool active = false;
    Economy::Inventory inventory;

    // Applies the lives regained up to `now`; true when the count or the timer changed.
    bool Regenerate(std::int64_t now);
    std::int32_t* Booster(std::string_view sku);
};

// The client's AccountProfile: all fifteen members, always.
nlohmann::json ProfileJson(const Account& account);

class AccountRepository {
public:
    AccountRepository() = delete;

    // The lower-cased name that uniqueness and sign-in compare.
    static std::string NameKey(std::string_view username);

    // A new account with the starting values; empty when the name is taken.
    static std::optional<std::int64_t> Create(DbConnection& db, const std::string& username,
                                              const std::string& passwordHash, std::int64_t now);
    // With `lock`, the row stays locked until the transaction ends (PostgreSQL; SQLite locks it all).
    static std::optional<Account> Load(DbConnection& db, std::int64_t id, bool lock = false);
    // Load as a statement for DbConnection::Batch, and the account from its rows.
    static DbStatement LoadStatement(const DbConnection& db, std::int64_t id, bool lock = false);
    static std::optional<Account> FromRows(const std::vector<DbRow>& rows);
    static std::optional<Account> FindByName(DbConnection& db, std::string_view username);
    // Writes every mutable column of the account (deferred inside a transaction: DbConnection::Defer).
    static void Save(DbConnection& db, const Account& account);
    // Reads the account, saving the lives regained by `now` when there are any.
    static std::optional<Account> Fresh(DbConnection& db, std::int64_t id, std::int64_t now);

    struct Credentials {
        std::int64_t id = 0;
        std::string passwordHash;
    };
    static std::optional<Credentials> FindCredentials(DbConnection& db, std::string_view username);
    static void SetPasswordHash(DbConnection& db, std::int64_t id, const std::string& hash);
    static bool SetRole(DbConnection& db, std::int64_t id, const std::string& role);
};

}  // namespace Match3::Server
