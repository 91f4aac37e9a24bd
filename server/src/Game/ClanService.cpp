// Clan operations and the leaderboards.
#include "Game/ClanService.h"

#include "Game/Account.h"
#include "Game/ActionRules.h"
#include "Texts.h"

namespace Match3::Server {

namespace {

ServiceReply Refuse(int status, const char* text) { return {status, {{"error", text}}}; }

struct Membership {
    std::int64_t clanId = 0;
    std::int64_t contribution = 0;
};

// Empty when the player is in no clan. Callers that go on to write hold the account row's lock, so
// the answer stays true until they commit.
std::optional<Membership> MembershipOf(DbConnection& db, std::int64_t accountId) {
    auto row = db.QueryOne("SELECT clan_id, contribution FROM clan_members WHERE account_id = $1", {accountId});
    if (!row) return std::nullopt;
    return Membership{row->Int(0), row->Int(1)};
}

std::int64_t MemberCount(DbConnection& db, std::int64_t clanId) {
    // COUNT without GROUP BY yields one row even for no matches, so the result can be read without
    // a check and is 0 for an empty clan.
    return db.QueryOne("SELECT COUNT(*) FROM clan_members WHERE clan_id = $1", {clanId})->Int(0);
}

// Locks and regenerates the caller's account at the start of a clan transaction.
std::optional<Account> LockAccount(DbConnection& db, std::int64_t accountId, std::int64_t now) {
    // Holding this lock puts one player's clan requests in sequence. Without it, two joins sent
    // together could both find no membership and both insert one.
    auto account = AccountRepository::Load(db, accountId, true);
    if (account) account->Regenerate(now);
    return account;
}

// The last step of each successful change: the account must already hold its final values, because
// it is saved, committed and then sent as the profile. Refusals return without reaching this
// commit.
ServiceReply Success(DbConnection& db, Transaction& transaction, const Account& account) {
    AccountRepository::Save(db, account);
    transaction.Commit();
    return {200, {{"profile", ProfileJson(account)}}};
}

nlohmann::json Player(const DbRow& row, bool withContribution) {
    // Column 3 is read only when asked for, as the query behind the public player list selects
    // just three columns.
    return {{"username", row.Text(0)},
            {"level", row.Int(1)},
            {"wins", row.Int(2)},
            {"contribution", withContribution ? row.Int(3) : 0}};
}

}  // namespace

// Removes spaces at the ends and keeps those inside: in "  Red Fox " the first letter is at 2 and
// the last at 8, giving the seven characters "Red Fox". Empty or all-space input yields no name.
std::optional<std::string> ClanService::CleanName(const std::string& name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto last = name.find_last_not_of(' ');
    std::string trimmed = name.substr(first, last - first + 1);
    // Measured after trimming, so padding can't lift a short name to the minimum or push a valid
    // one over the maximum.
    if (trimmed.size() < static_cast<std::size_t>(Economy::Catalogue::ClanNameMin) ||
        trimmed.size() > static_cast<std::size_t>(Economy::Catalogue::ClanNameMax)) {
        return std::nullopt;
    }
    for (char c : trimmed) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                             c == '-' || c == '_';
        // The check goes byte by byte, so accented letters and other non-ASCII text are refused.
        if (!allowed) return std::nullopt;
    }
    return trimmed;
}

int ClanService::ChestPay(std::int64_t step) { return Economy::Catalogue::ClanChestReward(step); }

ServiceReply ClanService::Create(DbConnection& db, std::int64_t accountId, const std::string& name, std::int64_t now) {
    // Checked before the transaction opens, so a malformed name costs no lock.
    const auto clean = CleanName(name);
    if (!clean) return Refuse(422, Texts::ClanNameRules);
    Transaction transaction(db);
    auto account = LockAccount(db, accountId, now);
    if (!account) return Refuse(401, Texts::SessionInvalid);
    if (MembershipOf(db, accountId)) return Refuse(409, Texts::LeaveClanFirst);
    // The insert itself decides whether the name is free. A separate lookup would let two players
    // creating the same clan both pass. On a conflict no row is returned, and because the key
    // comes from NameKey, names that differ only in case collide.
    auto created = db.QueryOne("INSERT INTO clans (name, name_key, score, created_at) VALUES ($1, $2, 0, $3) "
                               "ON CONFLICT (name_key) DO NOTHING RETURNING id",
                               {*clean, AccountRepository::NameKey(*clean), now});
    if (!created) return Refuse(409, Texts::ClanNameTaken);
    // The founder joins in the same transaction, so the new clan isn't seen without a member.
    // Community's inner join wouldn't list such a clan.
    db.Execute("INSERT INTO clan_members (account_id, clan_id, contribution, joined_at) VALUES ($1, $2, 0, $3)",
               {accountId, created->Int(0), now});
    return Success(db, transaction, *account);
}

ServiceReply ClanService::Join(DbConnection& db, std::int64_t accountId, std::int64_t clanId, std::int64_t now) {
    Transaction transaction(db);
    auto account = LockAccount(db, accountId, now);
    if (!account) return Refuse(401, Texts::SessionInvalid);
    // Joins to one clan wait for each other here, so two players can't both count the last free
    // place and both take it. The account is locked before the clan, in the same order as in
    // Leave, which keeps the two from deadlocking.
    const std::string lockClan = "SELECT id FROM clans WHERE id = $1" + std::string(db.ForUpdate());
    if (clanId <= 0 || !db.QueryOne(lockClan, {clanId})) return Refuse(404, Texts::ClanNotFound);
    if (MembershipOf(db, accountId)) return Refuse(409, Texts::LeaveClanFirst);
    // Must be counted after the clan lock is taken, or the number could be out of date by the
    // insert.
    if (MemberCount(db, clanId) >= MaxMembers) return Refuse(409, Texts::ClanFull);
    // Contribution starts at 0 even for a returning member, since Leave deletes the old row. Such
    // a player must win again before claiming a chest.
    db.Execute("INSERT INTO clan_members (account_id, clan_id, contribution, joined_at) VALUES ($1, $2, 0, $3)",
               {accountId, clanId, now});
    return Success(db, transaction, *account);
}

ServiceReply ClanService::Leave(DbConnection& db, std::int64_t accountId, std::int64_t now) {
    Transaction transaction(db);
    auto account = LockAccount(db, accountId, now);
    if (!account) return Refuse(401, Texts::SessionInvalid);
    const auto membership = MembershipOf(db, accountId);
    if (!membership) return Refuse(409, Texts::NoClan);
    // The clan row lock makes "was that the last member?" safe against a concurrent join or leave.
    db.Query("SELECT id FROM clans WHERE id = $1" + std::string(db.ForUpdate()), {membership->clanId});
    db.Execute("DELETE FROM clan_members WHERE account_id = $1", {accountId});
    // Counted after the player's own row is deleted, so 0 means nobody is left and the clan goes
    // too, which frees its name.
    if (MemberCount(db, membership->clanId) == 0) db.Execute("DELETE FROM clans WHERE id = $1", {membership->clanId});
    return Success(db, transaction, *account);
}

ServiceReply ClanService::Claim(DbConnection& db, std::int64_t accountId, std::int64_t step, std::int64_t now) {
    // A pay of 0 marks a step that has no chest. It is refused before any lock is taken.
    const int pay = ChestPay(step);
    if (pay == 0) return Refuse(400, Texts::UnknownAction);
    Transaction transaction(db);
    auto account = LockAccount(db, accountId, now);
    if (!account) return Refuse(401, Texts::SessionInvalid);
    const auto membership = MembershipOf(db, accountId);
    if (!membership) return Refuse(409, Texts::NoClan);
    const std::int64_t score = db.QueryOne("SELECT score FROM clans WHERE id = $1", {membership->clanId})->Int(0);
    // A score equal to the step is enough.
    if (score < step) return Refuse(409, Texts::ClanScoreLow);
    // Keeps a player who has just joined from collecting chests earned by others: at least one win
    // must have been counted since joining.
    if (membership->contribution < 1) return Refuse(409, Texts::ContributeFirst);
    // The claim row is what stops a second payment: a repeated claim conflicts, returns no row and
    // is refused below. Row and diamonds are committed together, so neither is kept without the
    // other.
    auto claimed = db.QueryOne("INSERT INTO clan_claims (account_id, clan_id, step, claimed_at) VALUES ($1, $2, $3, $4) "
                               "ON CONFLICT DO NOTHING RETURNING step",
                               {accountId, membership->clanId, step, now});
    if (!claimed) return Refuse(409, Texts::ChestClaimed);
    // Saturates at the 32-bit maximum, so a chest claimed near the limit may add less than its
    // full pay.
    account->diamonds = ActionRules::Add(account->diamonds, pay);
    return Success(db, transaction, *account);
}

// Raises the member's contribution and the clan's score by one each, so it must run once per won
// level. ActionService::Run calls it inside the action's transaction, where a replayed id returns
// before reaching it.
void ClanService::CountWin(DbConnection& db, std::int64_t accountId) {
    if (db.dialect() == Dialect::Postgres) {
        // One statement, which needs no answer.
        db.Defer("WITH member AS (UPDATE clan_members SET contribution = contribution + 1 WHERE account_id = $1 "
                 "RETURNING clan_id) UPDATE clans SET score = score + 1 WHERE id IN (SELECT clan_id FROM member)",
                 {accountId});
        return;
    }
    // Here the clan id has to come back before the score can be raised, so this runs as two
    // statements. No row means no clan, and nothing more is done.
    auto row = db.QueryOne("UPDATE clan_members SET contribution = contribution + 1 WHERE account_id = $1 "
                           "RETURNING clan_id",
                           {accountId});
    if (row) db.Execute("UPDATE clans SET score = score + 1 WHERE id = $1", {row->Int(0)});
}

// The reply has one of two shapes after the shared `players` list: `clans` to choose from for a
// player without a clan, or `clan`, `score`, `claims` and `members` for a member. It takes no
// lock, so the lists may be slightly apart in time.
nlohmann::json ClanService::Community(DbConnection& db, std::int64_t accountId) {
    nlohmann::json reply = nlohmann::json::object();
    nlohmann::json players = nlohmann::json::array();
    // Equal levels are ordered by wins, then by the older account, and the id settles what
    // remains, so the ranking doesn't shuffle between requests.
    for (const auto& row : db.Query("SELECT username, level, wins FROM accounts "
                                    "ORDER BY level DESC, wins DESC, created_at ASC, id ASC LIMIT 50")) {
        players.push_back(Player(row, false));
    }
    reply["players"] = std::move(players);

    const auto membership = MembershipOf(db, accountId);
    if (!membership) {
        nlohmann::json clans = nlohmann::json::array();
        // Full clans are left out by the HAVING clause, and the fullest of the rest come first. A
        // listed clan may fill up before the player picks it, so Join counts again under its lock.
        for (const auto& row : db.Query(
                 "SELECT c.id, COUNT(m.account_id) AS members, c.name FROM clans c "
                 "JOIN clan_members m ON m.clan_id = c.id GROUP BY c.id, c.name "
                 "HAVING COUNT(m.account_id) < $1 ORDER BY members DESC, c.id ASC LIMIT 30",
                 {std::int64_t{MaxMembers}})) {
            clans.push_back({{"id", row.Int(0)}, {"members", row.Int(1)}, {"name", row.Text(2)}});
        }
        reply["clans"] = std::move(clans);
        return reply;
    }

    auto clan = db.QueryOne("SELECT id, name, score FROM clans WHERE id = $1", {membership->clanId});
    nlohmann::json members = nlohmann::json::array();
    for (const auto& row : db.Query("SELECT a.username, a.level, a.wins, m.contribution FROM clan_members m "
                                    "JOIN accounts a ON a.id = m.account_id WHERE m.clan_id = $1 "
                                    "ORDER BY m.contribution DESC, a.level DESC, a.name_key ASC, a.id ASC",
                                    {membership->clanId})) {
        members.push_back(Player(row, true));
    }
    nlohmann::json claims = nlohmann::json::array();
    // Limited to the current clan, so chests claimed in an earlier clan don't show as taken here.
    for (const auto& row : db.Query("SELECT step FROM clan_claims WHERE account_id = $1 AND clan_id = $2 ORDER BY step",
                                    {accountId, membership->clanId})) {
        claims.push_back(row.Int(0));
    }
    // The size must be read before `members` is moved into the reply below. Afterwards it would no
    // longer give the number of members.
    reply["clan"] = {{"id", clan->Int(0)}, {"members", members.size()}, {"name", clan->Text(1)}};
    reply["score"] = clan->Int(2);
    reply["claims"] = std::move(claims);
    reply["members"] = std::move(members);
    return reply;
}

}  // namespace Match3::Server
