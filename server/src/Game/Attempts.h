// Level attempts as the server keeps them: the seed it drew when the attempt opened, the level and
// streak it opened with, the continues and boosters bought in it, and how it ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameLogic/Rules/LevelReplay.h"
#include "Storage/Database.h"

namespace Match3::Server {

struct Attempt {
    std::int64_t id = 0;
    int level = 0;
    std::uint64_t seed = 0;
    int streak = 0;
    int continues = 0;
    // Boosters used in the attempt by SKU, in the inventory's order.
    std::vector<std::pair<std::string, int>> used;
    std::int64_t startedAt = 0;
    std::string verdict;  // "open", "won" or "lost"
    std::int64_t moves = 0;
    std::int64_t refusals = 0;
    std::string reason;
    std::int64_t replayMicros = 0;
};

class Attempts {
public:
    Attempts() = delete;

    // 64 bits from the operating system's secure source.
    static std::uint64_t DrawSeed();
    // The writes below are deferred inside a transaction (DbConnection::Defer).
    static void Open(DbConnection& db, std::int64_t accountId, int level, int streak, std::uint64_t seed,
                     std::int64_t now);
    // The account's open attempt, if it has one.
    static std::optional<Attempt> Current(DbConnection& db, std::int64_t accountId);
    // Current as a statement for DbConnection::Batch, and the attempt from its rows.
    static DbStatement CurrentStatement(std::int64_t accountId);
    static std::optional<Attempt> FromRows(const std::vector<DbRow>& rows);
    // The account's last `limit` attempts, newest first.
    static std::vector<Attempt> Last(DbConnection& db, std::int64_t accountId, int limit);

    static void Close(DbConnection& db, std::int64_t id, std::string_view verdict, std::int64_t now);
    static void CountContinue(DbConnection& db, std::int64_t id);
    static void CountBooster(DbConnection& db, std::int64_t id, std::string_view sku);
    // A reported win: its verdict and the replay's time, kept on the attempt.
    static void RecordReplay(DbConnection& db, std::int64_t id, const GameLogic::ReplayVerdict& verdict,
                             std::int64_t micros);

    // What the attempt paid for, as the replay checks it.
    static GameLogic::ReplayAllowance Allowance(const Attempt& attempt);
};

}  // namespace Match3::Server
