// Idempotent account actions.
#include "Game/ActionService.h"

#include "Game/Account.h"
#include "Game/ActionRules.h"
#include "Game/ClanService.h"
#include "Texts.h"

namespace Match3::Server {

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
                                const std::string& sku, const std::string& id, std::int64_t now) {
    // The newline keeps the two parts apart; an id reused with another action or SKU answers 422.
    const std::string fingerprint = action + "\n" + sku;
    Transaction transaction(db);
    // The account row lock orders concurrent copies of one id: the second finds the first's outcome.
    auto account = AccountRepository::Load(db, accountId, true);
    if (!account) return {401, {{"error", Texts::SessionInvalid}}};
    const bool regenerated = account->Regenerate(now);

    if (auto stored = db.QueryOne("SELECT fingerprint, status, reply FROM actions WHERE account_id = $1 AND action_id = $2",
                                  {accountId, id})) {
        if (stored->Text(0) != fingerprint) return {422, {{"error", Texts::IdReused}}};
        ServiceReply replay{static_cast<int>(stored->Int(1)), nlohmann::json::parse(stored->Text(2))};
        // A replayed success carries today's profile: the client applies it wholesale.
        if (replay.status < 300) replay.body["profile"] = ProfileJson(*account);
        if (regenerated) AccountRepository::Save(db, *account);
        transaction.Commit();
        return replay;
    }

    const ActionOutcome outcome = ActionRules::Apply(*account, action, sku, now);
    // Statuses 400 to 408 leave without a commit or a stored outcome. A 409 goes on, so repeating
    // its id gives the same refusal even if the account has since come to qualify.
    if (outcome.status >= 400 && outcome.status < 409) return {outcome.status, {{"error", outcome.error}}};
    AccountRepository::Save(db, *account);
    if (outcome.won) ClanService::CountWin(db, accountId);
    // Holds no profile, which is added only to the reply, so a replay can build it from the
    // current account.
    nlohmann::json stored = nlohmann::json::object();
    if (!outcome.error.empty()) stored["error"] = outcome.error;
    db.Execute("INSERT INTO actions (account_id, action_id, fingerprint, status, reply, created_at) "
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
