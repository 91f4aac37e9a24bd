// Reads behind the admin page's account view and audit list.
#include "Admin/AccountDetails.h"

#include <map>

#include "Game/AdminOperations.h"

namespace Match3::Server {

std::optional<AccountDetails> AccountDetails::Load(DbConnection& db, std::int64_t accountId, std::int64_t now) {
    auto account = AccountRepository::Fresh(db, accountId, now);
    if (!account) return std::nullopt;
    // Starts from empty values, so a read below that finds no row leaves 0 or an empty text.
    AccountDetails details{*account, 0, 0, "", {}};
    if (auto row = db.QueryOne("SELECT created_at FROM accounts WHERE id = $1", {accountId})) details.createdAt = row->Int(0);
    // Counts stored rows: a token idle past its limit still counts until Resolve or a later Issue
    // deletes it.
    if (auto row = db.QueryOne("SELECT COUNT(*) FROM tokens WHERE account_id = $1", {accountId})) details.tokens = row->Int(0);
    if (auto row = db.QueryOne("SELECT c.name FROM clan_members m JOIN clans c ON c.id = m.clan_id WHERE m.account_id = $1",
                               {accountId}))
        details.clan = row->Text(0);
    details.attempts = Attempts::Last(db, accountId, AttemptsShown);
    return details;
}

std::vector<AuditLine> AuditLine::Recent(DbConnection& db, std::optional<std::int64_t> accountId, int limit) {
    // One account's lines are picked from a longer stretch of the whole trail.
    const auto entries = AdminOperations::Audit(db, accountId ? 500 : limit);
    // Remembers names for this call, so an id that repeats in the trail is looked up once.
    std::map<std::int64_t, std::string> names;
    const auto name = [&](std::int64_t id) -> std::string {
        // An id of 0 or below gives an empty name, which the page prints as a dash.
        if (id <= 0) return "";
        auto found = names.find(id);
        if (found == names.end()) {
            // An account that does not load still shows in the trail, by its number, such as #42.
            const auto account = AccountRepository::Load(db, id);
            found = names.emplace(id, account ? account->username : "#" + std::to_string(id)).first;
        }
        return found->second;
    };
    std::vector<AuditLine> lines;
    for (const auto& e : entries) {
        if (static_cast<int>(lines.size()) >= limit) break;
        // Only the 500 entries read above are searched, so a limit of 20 may give fewer lines for
        // an account whose entries lie further back.
        if (accountId && e.accountId != *accountId) continue;
        lines.push_back({e.at, name(e.actorId), name(e.accountId), e.what, e.detail});
    }
    return lines;
}

}  // namespace Match3::Server
