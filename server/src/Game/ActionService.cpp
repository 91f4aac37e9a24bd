// Idempotent account actions.
#include "Game/ActionService.h"

#include <chrono>
#include <optional>

#include "Accounts/Tokens.h"
#include "Game/Account.h"
#include "Game/Attempts.h"
#include "Game/LevelBook.h"
#include "Game/ActionRules.h"
#include "Game/ClanService.h"
#include "Texts.h"

namespace Match3::Server {

namespace {

// Replays the attempt's moves and keeps the verdict and its time on the attempt.
bool VerifyWin(DbConnection& db, const std::optional<Attempt>& attempt, const std::string& moves) {
    if (!attempt) return false;
    const Grid::LevelData* level = LevelBook::Find(attempt->level);
    GameLogic::ReplayVerdict verdict;
    const auto begin = std::chrono::steady_clock::now();
    if (level == nullptr) {
        verdict.reason = "no level " + std::to_string(attempt->level);
    } else if (moves.empty()) {
        verdict.reason = "no moves";
    } else {
        verdict = GameLogic::LevelReplay::Check(*level, attempt->seed, attempt->streak, moves, Attempts::Allowance(*attempt));
    }
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
    Attempts::RecordReplay(db, attempt->id, verdict, micros);
    return verdict.verified;
}

}  // namespace

// Runs an action under the account's row lock and remembers its outcome by account and action id.
// Run first looks for a stored outcome and replays it; otherwise it applies the rules, saves the
// account and stores the outcome before one commit. ValidId checks the id's form beforehand, and
// Prune deletes old outcomes, after which their ids count as new.
bool ActionService::ValidId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

ServiceReply ActionService::Run(DbConnection& db, std::int64_t accountId, const std::string& action,
                                const std::string& sku, const std::string& id, std::int64_t now,
                                const std::string& moves) {
    // A win's move list is part of what the id stands for: the same id with another list is another
    // request. Kept as its digest, so a stored fingerprint stays short.
    const std::string fingerprint = action + "\n" + sku + (moves.empty() ? "" : "\n" + Tokens::Digest(moves));
    Transaction transaction(db);
    // The account row lock orders concurrent copies of one id: the second finds the first's outcome.
    // The stored outcome and the open attempt are read by statements of their own after the lock, so
    // they see what the lock's previous holder committed; all three go to the database at once.
    const auto read = db.Batch({AccountRepository::LoadStatement(db, accountId, true),
                                {"SELECT fingerprint, status, reply FROM actions WHERE account_id = $1 AND action_id = $2",
                                 {accountId, id}},
                                Attempts::CurrentStatement(accountId)});
    auto account = AccountRepository::FromRows(read[0]);
    if (!account) return {401, {{"error", Texts::SessionInvalid}}};
    const bool regenerated = account->Regenerate(now);

    if (!read[1].empty()) {
        const DbRow& stored = read[1].front();
        if (stored.Text(0) != fingerprint) return {422, {{"error", Texts::IdReused}}};
        ServiceReply replay{static_cast<int>(stored.Int(1)), nlohmann::json::parse(stored.Text(2))};
        // A replayed success carries today's profile: the client applies it wholesale.
        if (replay.status < 300) replay.body["profile"] = ProfileJson(*account);
        if (regenerated) AccountRepository::Save(db, *account);
        transaction.Commit();
        return replay;
    }

    const bool wasActive = account->active;
    const std::optional<Attempt> attempt = wasActive ? Attempts::FromRows(read[2]) : std::nullopt;
    // A win is paid only when its moves, replayed from the attempt's seed, win the level.
    const bool unverified = action == Economy::Catalogue::WinAction && wasActive && !VerifyWin(db, attempt, moves);
    const ActionOutcome outcome =
        unverified ? ActionOutcome{409, Texts::WinUnverified, false} : ActionRules::Apply(*account, action, sku, now);
    if (outcome.status >= 400 && outcome.status < 409) return {outcome.status, {{"error", outcome.error}}};
    AccountRepository::Save(db, *account);
    if (outcome.won) ClanService::CountWin(db, accountId);
    nlohmann::json stored = nlohmann::json::object();
    if (!outcome.error.empty()) stored["error"] = outcome.error;
    // Closed by this action: won, lost, or settled as a loss by a new start.
    if (attempt && (!account->active || action == Economy::Catalogue::StartAction)) {
        Attempts::Close(db, attempt->id, outcome.won ? "won" : "lost", now);
    }
    if (outcome.status < 300) {
        if (action == Economy::Catalogue::StartAction) {
            const std::uint64_t seed = Attempts::DrawSeed();
            Attempts::Open(db, accountId, account->level, account->streak, seed, now);
            // As text: 64 unsigned bits do not survive every JSON reader's numbers.
            stored["seed"] = std::to_string(seed);
            stored["level"] = account->level;
        } else if (attempt && action == Economy::Catalogue::BuyAction && sku == Economy::Catalogue::ContinueSku) {
            Attempts::CountContinue(db, attempt->id);
        } else if (attempt && action == Economy::Catalogue::ConsumeAction) {
            Attempts::CountBooster(db, attempt->id, sku);
        }
    }
    db.Defer("INSERT INTO actions (account_id, action_id, fingerprint, status, reply, created_at) "
             "VALUES ($1, $2, $3, $4, $5, $6)",
             {accountId, id, fingerprint, std::int64_t{outcome.status}, stored.dump(), now});
    transaction.Commit();
    ServiceReply reply{outcome.status, stored};
    if (outcome.status < 300) reply.body["profile"] = ProfileJson(*account);
    return reply;
}

std::int64_t ActionService::Prune(DbConnection& db, std::int64_t now) {
    return db.Execute("DELETE FROM actions WHERE created_at < $1", {now - KeepSeconds});
}

}  // namespace Match3::Server
