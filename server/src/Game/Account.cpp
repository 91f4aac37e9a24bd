// Account rows: regeneration, profile JSON and the account queries.
#include "Game/Account.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "Economy/LedgerRules.h"

namespace Match3::Server {

namespace {

// Moves accounts between the database and the Account struct. Reads select this column list and go
// through FromRow, which picks values by position, so the order here and the indexes there must
// change together; Save lists its columns separately. Names are looked up by their folded key from
// NameKey, and Create stores that same key. Lives depend on the time: Account::Regenerate brings
// them up to date in memory, and Fresh also writes the result back.
constexpr const char* Columns =
    "id, username, role, daily, diamonds, lives, next_life, level, wins, stars, streak, renovations, chests, "
    "active, inv_rocket, inv_bomb, inv_lightning, inv_orb, inv_vertical";

// Clamps instead of cutting off bits: a stored 3000000000 becomes 2147483647, where a plain cast
// could turn it negative.
std::int32_t Narrow(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The indexes are positions in Columns, from 0 for id to 18 for inv_vertical. A column inserted in
// the middle shifts all those after it, and nothing here would report the mismatch.
Account FromRow(const DbRow& row) {
    Account a;
    a.id = row.Int(0);
    a.username = row.Text(1);
    a.role = row.Text(2);
    a.daily = row.Text(3);
    a.diamonds = Narrow(row.Int(4));
    a.lives = Narrow(row.Int(5));
    a.nextLife = row.Int(6);
    a.level = Narrow(row.Int(7));
    a.wins = Narrow(row.Int(8));
    a.stars = Narrow(row.Int(9));
    a.streak = Narrow(row.Int(10));
    a.renovations = Narrow(row.Int(11));
    a.chests = Narrow(row.Int(12));
    a.active = row.Int(13) != 0;
    a.inventory.rocket = Narrow(row.Int(14));
    a.inventory.bomb = Narrow(row.Int(15));
    a.inventory.lightning = Narrow(row.Int(16));
    a.inventory.orb = Narrow(row.Int(17));
    a.inventory.vertical = Narrow(row.Int(18));
    return a;
}

}  // namespace

// Returns whether anything changed, so that a caller such as Fresh can skip the write.
bool Account::Regenerate(std::int64_t now) {
    const auto result = Economy::LedgerRules::Regenerate(lives, nextLife, now);
    // Must be compared before the two assignments below, which overwrite the old values.
    const bool changed = result.count != lives || result.next != nextLife;
    lives = result.count;
    nextLife = result.next;
    return changed;
}

std::int32_t* Account::Booster(std::string_view sku) { return inventory.Slot(sku); }

nlohmann::json ProfileJson(const Account& a) {
    nlohmann::json inventory = nlohmann::json::object();
    // Fields() is a tuple of pairs, each a name and a member pointer, and the fold writes one JSON
    // entry per pair. A booster added there shows up here by itself, but still needs its place in
    // Columns, FromRow and Save.
    std::apply([&](const auto&... field) { ((inventory[field.first] = a.inventory.*field.second), ...); },
               Economy::Inventory::Fields());
    return nlohmann::json{
        {"username", a.username},
        {"role", a.role},
        {"daily", a.daily},
        {"id", a.id},
        {"diamonds", a.diamonds},
        {"lives", a.lives},
        {"level", a.level},
        {"wins", a.wins},
        {"stars", a.stars},
        {"streak", a.streak},
        {"renovations", a.renovations},
        {"chests", a.chests},
        {"active", a.active ? 1 : 0},
        {"nextLife", a.nextLife},
        {"inventory", inventory},
    };
}

// Folds only the ASCII letters, independent of the locale: "Ada9" becomes "ada9", and other bytes
// stay as they are. Stored keys depend on this rule, so changing it would make existing accounts
// unfindable by name.
std::string AccountRepository::NameKey(std::string_view username) {
    std::string key(username);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::optional<std::int64_t> AccountRepository::Create(DbConnection& db, const std::string& username,
                                                      const std::string& passwordHash, std::int64_t now) {
    // A default-constructed Account supplies the starting diamonds, lives, next life and level, so
    // these values are set in the struct and not in the SQL.
    const Account start;
    auto row = db.QueryOne(
        "INSERT INTO accounts (username, name_key, password_hash, role, created_at, diamonds, lives, next_life, level) "
        "VALUES ($1, $2, $3, 'player', $4, $5, $6, $7, $8) ON CONFLICT (name_key) DO NOTHING RETURNING id",
        {username, NameKey(username), passwordHash, now, std::int64_t{start.diamonds}, std::int64_t{start.lives},
         start.nextLife, std::int64_t{start.level}});
    // A taken name key makes the insert do nothing and return no row. The database decides this in
    // one statement, so two simultaneous sign-ups with the same name cannot both succeed.
    if (!row) return std::nullopt;
    return row->Int(0);
}

// Builds the query without running it; FromRows reads its result. Load joins the two, and a caller
// that runs the statement itself can use them separately. With lock set, the connection's own
// ForUpdate text is appended.
DbStatement AccountRepository::LoadStatement(const DbConnection& db, std::int64_t id, bool lock) {
    return {std::string("SELECT ") + Columns + " FROM accounts WHERE id = $1" + std::string(lock ? db.ForUpdate() : ""),
            {id}};
}

std::optional<Account> AccountRepository::FromRows(const std::vector<DbRow>& rows) {
    if (rows.empty()) return std::nullopt;
    return FromRow(rows.front());
}

std::optional<Account> AccountRepository::Load(DbConnection& db, std::int64_t id, bool lock) {
    const DbStatement load = LoadStatement(db, id, lock);
    return FromRows(db.Query(load.sql, load.params));
}

std::optional<Account> AccountRepository::FindByName(DbConnection& db, std::string_view username) {
    auto row = db.QueryOne(std::string("SELECT ") + Columns + " FROM accounts WHERE name_key = $1",
                           {NameKey(username)});
    if (!row) return std::nullopt;
    return FromRow(*row);
}

// Writes every column that FromRow reads except id, which selects the row, and username. The
// values replace what the row holds, so a change made by someone else since the account was loaded
// is lost unless the row was locked. The parameters follow the placeholder numbers: a new column
// needs both a new number and a value in the same place.
void AccountRepository::Save(DbConnection& db, const Account& a) {
    db.Defer(
        "UPDATE accounts SET role = $2, daily = $3, diamonds = $4, lives = $5, next_life = $6, level = $7, "
        "wins = $8, stars = $9, streak = $10, renovations = $11, chests = $12, active = $13, inv_rocket = $14, "
        "inv_bomb = $15, inv_lightning = $16, inv_orb = $17, inv_vertical = $18 WHERE id = $1",
        {a.id, a.role, a.daily, std::int64_t{a.diamonds}, std::int64_t{a.lives}, a.nextLife, std::int64_t{a.level},
         std::int64_t{a.wins}, std::int64_t{a.stars}, std::int64_t{a.streak}, std::int64_t{a.renovations},
         std::int64_t{a.chests}, std::int64_t{a.active ? 1 : 0}, std::int64_t{a.inventory.rocket},
         std::int64_t{a.inventory.bomb}, std::int64_t{a.inventory.lightning}, std::int64_t{a.inventory.orb},
         std::int64_t{a.inventory.vertical}});
}

std::optional<Account> AccountRepository::Fresh(DbConnection& db, std::int64_t id, std::int64_t now) {
    auto account = Load(db, id);
    if (!account) return std::nullopt;
    // Kept because Regenerate overwrites both members, and the update below has to name the values
    // that were read.
    const std::int64_t oldLives = account->lives;
    const std::int64_t oldNext = account->nextLife;
    // If 3 lives were read and another request has meanwhile stored 2, the condition lives = 3
    // matches no row and the 2 stays. The account returned still carries the values computed here.
    if (account->Regenerate(now)) {
        // Conditional on the values read, so a concurrent action's change is never overwritten.
        db.Execute("UPDATE accounts SET lives = $2, next_life = $3 WHERE id = $1 AND lives = $4 AND next_life = $5",
                   {id, std::int64_t{account->lives}, account->nextLife, oldLives, oldNext});
    }
    return account;
}

// Reads only the id and the password hash, which are not part of the Account struct's columns
// taken together, so the hash does not travel with a loaded profile.
std::optional<AccountRepository::Credentials> AccountRepository::FindCredentials(DbConnection& db,
                                                                                 std::string_view username) {
    auto row = db.QueryOne("SELECT id, password_hash FROM accounts WHERE name_key = $1", {NameKey(username)});
    if (!row) return std::nullopt;
    return Credentials{row->Int(0), row->Text(1)};
}

void AccountRepository::SetPasswordHash(DbConnection& db, std::int64_t id, const std::string& hash) {
    db.Execute("UPDATE accounts SET password_hash = $2 WHERE id = $1", {id, hash});
}

// False means that no account has this id.
bool AccountRepository::SetRole(DbConnection& db, std::int64_t id, const std::string& role) {
    return db.Execute("UPDATE accounts SET role = $2 WHERE id = $1", {id, role}) > 0;
}

}  // namespace Match3::Server
