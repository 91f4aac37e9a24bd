// Attempt rows.
#include "Game/Attempts.h"

#include <array>
#include <string>
#include <string_view>

#include <sodium.h>

#include "Economy/Catalogue.h"

namespace Match3::Server {
namespace {

using Economy::Catalogue;

// The column counting each of the catalogue's boosters' uses, in the catalogue's order.
constexpr std::array<const char*, Catalogue::Boosters.size()> UsedColumns = {"used_rocket", "used_bomb", "used_lightning",
                                                                            "used_orb", "used_vertical"};

// Compares each column's name after its five-character "used_" prefix with the SKU at the same
// index, so "used_rocket" needs the SKU "rocket".
constexpr bool ColumnsFollowTheSkus() {
    for (std::size_t i = 0; i < UsedColumns.size(); ++i) {
        const std::string_view column = UsedColumns[i];
        if (column.substr(0, 5) != "used_" || column.substr(5) != Catalogue::Boosters[i].sku) return false;
    }
    return true;
}
// Reordering, renaming or adding a booster in the catalogue without updating UsedColumns stops the
// build, where otherwise uses would be counted in the wrong column.
static_assert(ColumnsFollowTheSkus());

// FromRow reads these by position, so both must change together. The booster columns take
// positions 5 to 9 in the catalogue's order, and the assertion above doesn't check this string.
constexpr const char* Columns =
    "id, level, seed, streak, continues, used_rocket, used_bomb, used_lightning, used_orb, used_vertical, started_at, "
    "verdict, moves, refusals, reason, replay_us";

Attempt FromRow(const DbRow& row) {
    Attempt a;
    a.id = row.Int(0);
    a.level = static_cast<int>(row.Int(1));
    // The seed is stored as decimal text, since an unsigned 64-bit value can exceed what a signed
    // 64-bit integer holds. Text that isn't a number makes stoull throw.
    a.seed = std::stoull(row.Text(2));
    a.streak = static_cast<int>(row.Int(3));
    a.continues = static_cast<int>(row.Int(4));
    for (std::size_t i = 0; i < Catalogue::Boosters.size(); ++i) {
        // Adds an entry for each booster, even with a count of 0, because Allowance reads `used`
        // by the catalogue's index. With five boosters the last read is position 9, just before
        // started_at.
        a.used.emplace_back(Catalogue::Boosters[i].sku, static_cast<int>(row.Int(5 + i)));
    }
    a.startedAt = row.Int(10);
    a.verdict = row.Text(11);
    a.moves = row.Int(12);
    a.refusals = row.Int(13);
    a.reason = row.Text(14);
    a.replayMicros = row.Int(15);
    return a;
}

}  // namespace

std::uint64_t Attempts::DrawSeed() {
    std::uint64_t seed = 0;
    // Fills all eight bytes, so any 64-bit value can come out, 0 included. Zero therefore can't
    // serve as a mark for "no seed".
    randombytes_buf(&seed, sizeof seed);
    return seed;
}

// Gives no id back, as the insert is deferred. It names no verdict either, so the column's default
// must supply the 'open' that CurrentStatement looks for.
void Attempts::Open(DbConnection& db, std::int64_t accountId, int level, int streak, std::uint64_t seed,
                    std::int64_t now) {
    db.Defer("INSERT INTO attempts (account_id, level, seed, streak, started_at) VALUES ($1, $2, $3, $4, $5)",
             {accountId, std::int64_t{level}, std::to_string(seed), std::int64_t{streak}, now});
}

// Should several attempts be open, the newest one is taken.
DbStatement Attempts::CurrentStatement(std::int64_t accountId) {
    return {std::string("SELECT ") + Columns +
                " FROM attempts WHERE account_id = $1 AND verdict = 'open' ORDER BY id DESC LIMIT 1",
            {accountId}};
}

std::optional<Attempt> Attempts::FromRows(const std::vector<DbRow>& rows) {
    if (rows.empty()) return std::nullopt;
    return FromRow(rows.front());
}

// Uses the same statement and row reader as the batched path in ActionService::Run, so both agree
// on what the current attempt is.
std::optional<Attempt> Attempts::Current(DbConnection& db, std::int64_t accountId) {
    const DbStatement current = CurrentStatement(accountId);
    return FromRows(db.Query(current.sql, current.params));
}

std::vector<Attempt> Attempts::Last(DbConnection& db, std::int64_t accountId, int limit) {
    std::vector<Attempt> attempts;
    for (const DbRow& row : db.Query(std::string("SELECT ") + Columns +
                                         " FROM attempts WHERE account_id = $1 ORDER BY id DESC LIMIT $2",
                                     {accountId, std::int64_t{limit}})) {
        attempts.push_back(FromRow(row));
    }
    return attempts;
}

// Any verdict other than "open" hides the row from CurrentStatement. The update doesn't look at
// the earlier verdict, so a second call would overwrite the first result and its end time.
void Attempts::Close(DbConnection& db, std::int64_t id, std::string_view verdict, std::int64_t now) {
    db.Defer("UPDATE attempts SET verdict = $1, ended_at = $2 WHERE id = $3", {std::string(verdict), now, id});
}

void Attempts::CountContinue(DbConnection& db, std::int64_t id) {
    // The increment happens in SQL, so an Attempt already loaded keeps its old count. CountBooster
    // behaves the same way.
    db.Defer("UPDATE attempts SET continues = continues + 1 WHERE id = $1", {id});
}

void Attempts::CountBooster(DbConnection& db, std::int64_t id, std::string_view sku) {
    for (std::size_t i = 0; i < Catalogue::Boosters.size(); ++i) {
        // A SKU that isn't a booster matches no entry, and nothing is written.
        if (sku != Catalogue::Boosters[i].sku) continue;
        // The column comes from the table above, never from the request.
        const std::string column = UsedColumns[i];
        db.Defer("UPDATE attempts SET " + column + " = " + column + " + 1 WHERE id = $1", {id});
    }
}

void Attempts::RecordReplay(DbConnection& db, std::int64_t id, const GameLogic::ReplayVerdict& verdict,
                            std::int64_t micros) {
    // Moves, reason and time hold the latest replay, while refusals add up: a failed check adds 1,
    // a verified one 0. The verdict column is left alone, so a refused win leaves the attempt open
    // for another report.
    db.Defer("UPDATE attempts SET moves = $1, reason = $2, replay_us = $3, refusals = refusals + $4 WHERE id = $5",
             {static_cast<std::int64_t>(verdict.moves), verdict.reason, micros, std::int64_t{verdict.verified ? 0 : 1},
              id});
}

GameLogic::ReplayAllowance Attempts::Allowance(const Attempt& attempt) {
    GameLogic::ReplayAllowance allowance;
    allowance.continues = attempt.continues;
    for (std::size_t i = 0; i < Catalogue::Boosters.size(); ++i) {
        // Pairs booster i with `used[i]`, which requires an attempt built by FromRow. A
        // default-constructed Attempt has an empty list.
        allowance.boosters.emplace_back(Catalogue::Boosters[i].type, attempt.used[i].second);
    }
    return allowance;
}

}  // namespace Match3::Server
