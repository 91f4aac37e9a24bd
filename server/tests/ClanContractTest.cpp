// Clans and the community reply over HTTPS: create, join, leave, claim, and the orders of the lists.
#include "Economy/Catalogue.h"
#include "ServerFixture.h"
#include "Texts.h"

namespace Match3::Server::Testing {
namespace {

using ClanTest = ServerTest;

// Fields left at their defaults are still sent, so a leave carries an empty name, clan 0 and step
// 0. The tests rely on the server reading just the fields its action needs.
nlohmann::json ClanBody(const std::string& action, const std::string& name = "", std::int64_t clan = 0,
                        std::int64_t step = 0) {
    return {{"action", action}, {"name", name}, {"clan", clan}, {"step", step}};
}

// Two players are needed: once Deniz42 owns a clan, a second create is turned down for membership
// before a name clash can show.
TEST_P(ClanTest, CreateChecksTheNameAndMembership) {
    const std::string token = client->Register("Deniz42");
    const std::string other = client->Register("Other1");
    // "   ab   " is eight characters but two once trimmed, so the length must be taken after
    // trimming. The alphabetic one is 25 letters long, and "Kurt!lar" has a fitting length but a
    // character that is refused.
    for (const std::string bad : {"ab", "   ab   ", "abcdefghijklmnopqrstuvwxy", "Kurt!lar", ""}) {
        const Reply reply = client->Post("clan", ClanBody("create", bad), token);
        EXPECT_EQ(reply.status, 422) << bad;
        EXPECT_EQ(reply.Error(), Texts::ClanNameRules) << bad;
    }
    // One name covers the accepted side: outer spaces to trim, an inner space, an underscore, a
    // digit and a hyphen. The community reply below must show it trimmed to 16 characters, with
    // its case kept.
    const Reply created = client->Post("clan", ClanBody("create", "  Kurt Ogullari_1-  "), token);
    ASSERT_EQ(created.status, 200);
    EXPECT_EQ(created.Profile()["username"], "Deniz42");
    EXPECT_EQ(client->Post("clan", ClanBody("create", "Baska"), token).Error(), Texts::LeaveClanFirst);
    // Differs from the stored name by case alone, so names are compared without regard to case. It
    // is sent by the player who has no clan, who cannot get LeaveClanFirst.
    const Reply taken = client->Post("clan", ClanBody("create", "KURT OGULLARI_1-"), other);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.Error(), Texts::ClanNameTaken);

    const Reply community = client->Get("community", token);
    EXPECT_EQ(community.body["clan"]["name"], "Kurt Ogullari_1-");
    EXPECT_EQ(community.body["clan"]["members"], 1);
    EXPECT_EQ(community.body["score"], 0);
    EXPECT_EQ(community.body["claims"], nlohmann::json::array());
    EXPECT_EQ(community.body["members"][0]["contribution"], 0);
    // A member gets the own clan and no list of clans to join; a player without a clan gets the
    // reverse, as CommunityListsAreOrderedAndBounded checks.
    EXPECT_FALSE(community.body.contains("clans"));
    EXPECT_EQ(client->Post("clan", ClanBody("dance"), token).status, 400);
}

// The steps build on each other: the joiner goes from no clan to member and back to no clan, and
// the later refusals depend on that state.
TEST_P(ClanTest, JoinAndLeaveKeepTheRulesOfMembership) {
    const std::string owner = client->Register("Owner1");
    const std::string joiner = client->Register("Joiner1");
    client->Post("clan", ClanBody("create", "Kartallar"), owner);
    const std::int64_t clanId = client->Get("community", owner).body["clan"]["id"];

    EXPECT_EQ(client->Post("clan", ClanBody("leave"), joiner).Error(), Texts::NoClan);
    const Reply missing = client->Post("clan", ClanBody("join", "", clanId + 100), joiner);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.Error(), Texts::ClanNotFound);
    EXPECT_EQ(client->Post("clan", ClanBody("join", "", clanId), joiner).status, 200);
    // Joining the clan one is already in is an error too, not a repeat that quietly succeeds.
    EXPECT_EQ(client->Post("clan", ClanBody("join", "", clanId), joiner).Error(), Texts::LeaveClanFirst);

    // A win counts for the player and the clan; the clan's score stays when the player leaves.
    ASSERT_EQ(PlayGenuineWin(*client, joiner, 0).status, 200);
    EXPECT_EQ(client->Get("community", owner).body["score"], 1);
    EXPECT_EQ(client->Post("clan", ClanBody("leave"), joiner).status, 200);
    // The score is a total of its own, not a sum over present members: it stays 1 although the
    // member who earned it is gone.
    EXPECT_EQ(client->Get("community", owner).body["score"], 1);
    EXPECT_EQ(client->Get("community", owner).body["clan"]["members"], 1);

    // Full at the catalogue's clan size.
    for (int i = 0; i < Economy::Catalogue::ClanSize - 1; ++i) {
        // Fillers are written straight to the tables. The owner already holds one place, so
        // ClanSize - 1 rows fill the clan exactly.
        const auto id = AccountRepository::Create(*db, "Filler" + std::to_string(i), "x", Start);
        db->Execute("INSERT INTO clan_members (account_id, clan_id, contribution, joined_at) VALUES ($1, $2, 0, 0)",
                    {*id, clanId});
    }
    // The joiner left above and has no clan, so the refusal must come from the clan's size and not
    // from membership.
    const Reply full = client->Post("clan", ClanBody("join", "", clanId), joiner);
    EXPECT_EQ(full.status, 409);
    EXPECT_EQ(full.Error(), Texts::ClanFull);

    // The last member out deletes the clan.
    db->Execute("DELETE FROM clan_members WHERE clan_id = $1 AND account_id <> (SELECT id FROM accounts WHERE username = 'Owner1')",
                {clanId});
    // The DELETE above spared the owner alone, which makes this leave the one that empties the
    // clan.
    EXPECT_EQ(client->Post("clan", ClanBody("leave"), owner).status, 200);
    EXPECT_FALSE(db->QueryOne("SELECT id FROM clans WHERE id = $1", {clanId}));
    EXPECT_EQ(client->Post("clan", ClanBody("join", "", clanId), joiner).status, 404);
}

// Walks through the refusals one condition at a time: no clan, unknown step, low score, no
// contribution, already claimed. Each stage supplies what the one before lacked.
TEST_P(ClanTest, ChestsNeedScoreAndContributionAndPayOncePerClan) {
    const std::string token = client->Register("Deniz42");
    // Step 10 is a real chest, so the missing clan is what gets reported.
    EXPECT_EQ(client->Post("clan", ClanBody("claim", "", 0, 10), token).Error(), Texts::NoClan);
    client->Post("clan", ClanBody("create", "Kartallar"), token);
    const std::int64_t clanId = client->Get("community", token).body["clan"]["id"];
    // None of these is the step of a chest. 11 lies just past a real one, and a claim must name a
    // step exactly.
    for (const std::int64_t bad : {0, 7, 11, 100}) {
        const Reply reply = client->Post("clan", ClanBody("claim", "", 0, bad), token);
        EXPECT_EQ(reply.status, 400) << bad;
    }
    EXPECT_EQ(client->Post("clan", ClanBody("claim", "", 0, 10), token).Error(), Texts::ClanScoreLow);
    using Economy::Catalogue;
    // Past every chest's step.
    db->Execute("UPDATE clans SET score = $1 WHERE id = $2", {std::int64_t{Catalogue::ClanChests.back().step + 10}, clanId});
    // The score is now 60, ten past the last step of 50, but it was set in the table and the
    // player's contribution is still 0.
    EXPECT_EQ(client->Post("clan", ClanBody("claim", "", 0, 10), token).Error(), Texts::ContributeFirst);
    // Receives the number of continues the win needed; each cost diamonds, so the expected balance
    // below has to subtract them.
    int continues = 0;
    ASSERT_EQ(PlayGenuineWin(*client, token, 0, &continues).status, 200);  // contribution 1, score 61

    // Last step first: each chest pays its own reward, whatever the order of the claims.
    int diamonds = Catalogue::StartingDiamonds + Catalogue::WinBonus - Catalogue::ContinuePrice * continues;
    nlohmann::json steps = nlohmann::json::array();
    for (auto chest = Catalogue::ClanChests.rbegin(); chest != Catalogue::ClanChests.rend(); ++chest) {
        // The clan field stays 0: the server finds the clan through the player's membership.
        const Reply reply = client->Post("clan", ClanBody("claim", "", 0, chest->step), token);
        ASSERT_EQ(reply.status, 200) << chest->step;
        // The balance is checked after each claim, so two swapped rewards cannot cancel out in the
        // total.
        diamonds += chest->reward;
        EXPECT_EQ(reply.Profile()["diamonds"], diamonds);
        // Inserting at the front turns the backward claims into catalogue order, the order in
        // which the community reply must list them.
        steps.insert(steps.begin(), chest->step);
    }
    const Reply again = client->Post("clan", ClanBody("claim", "", 0, Catalogue::ClanChests[1].step), token);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.Error(), Texts::ChestClaimed);
    EXPECT_EQ(client->Get("community", token).body["claims"], steps);

    // In a new clan the same milestone can be claimed again.
    client->Post("clan", ClanBody("leave"), token);
    // The leave emptied and so deleted the old clan; this one starts without score or claims.
    client->Post("clan", ClanBody("create", "Yeni Klan"), token);
    const std::int64_t newClan = client->Get("community", token).body["clan"]["id"];
    const int first = Catalogue::ClanChests[0].step;
    // The score is set to exactly the chest's step and the contribution to 1: reaching the step is
    // enough, it need not be passed.
    db->Execute("UPDATE clans SET score = $1 WHERE id = $2", {std::int64_t{first}, newClan});
    db->Execute("UPDATE clan_members SET contribution = 1 WHERE clan_id = $1", {newClan});
    EXPECT_EQ(client->Post("clan", ClanBody("claim", "", 0, first), token).status, 200);
}

TEST_P(ClanTest, CommunityListsAreOrderedAndBounded) {
    const std::string token = client->Register("Viewer1");
    struct Player {
        const char* name;
        int level;
        int wins;
    };
    // Bbb and Aaa tie on level and wins, and Bbb registers first, so sorting by name would give
    // the wrong order. Ccc leads by level 9 despite a single win, and Ddd beats the other level 5
    // players with 8 wins.
    const Player players[] = {{"Bbb", 5, 3}, {"Aaa", 5, 3}, {"Ccc", 9, 1}, {"Ddd", 5, 8}};
    for (const auto& p : players) {
        client->Register(p.name);
        Store(*db, p.name, [&](Account& a) { a.level = p.level; a.wins = p.wins; });
    }
    const Reply board = client->Get("community", token);
    std::vector<std::string> order;
    for (const auto& row : board.body["players"]) order.push_back(row["username"]);
    // Level, then wins, then who came first.
    EXPECT_EQ(order, (std::vector<std::string>{"Ccc", "Ddd", "Bbb", "Aaa", "Viewer1"}));
    // Compares the whole object, so a field added to the public row fails here as well as a wrong
    // value.
    EXPECT_EQ(board.body["players"][0], (nlohmann::json{{"username", "Ccc"}, {"level", 9}, {"wins", 1}, {"contribution", 0}}));
    EXPECT_EQ(board.body["clans"], nlohmann::json::array());
    EXPECT_FALSE(board.body.contains("clan"));

    // Clans open to join: largest first, then the older; full clans left out.
    const auto clanOf = [&](const char* owner, const char* name) {
        // The tokens from Register were not kept, so each owner signs in again, with the password
        // Register uses by default.
        const std::string t = client->Post("auth/login", {{"username", owner}, {"password", "correct horse"}}).body["token"];
        EXPECT_EQ(client->Post("clan", ClanBody("create", name), t).status, 200) << name;
        return t;
    };
    // Kucuk is created before Buyuk and Esit. Ddd then joins Buyuk, giving it 2 members against 1
    // and 1, so it moves to the front and age decides between the other two.
    clanOf("Aaa", "Kucuk");
    clanOf("Bbb", "Buyuk");
    clanOf("Ccc", "Esit");
    const std::int64_t big = db->QueryOne("SELECT id FROM clans WHERE name = 'Buyuk'")->Int(0);
    client->Post("clan", ClanBody("join", "", big), client->Post("auth/login", {{"username", "Ddd"}, {"password", "correct horse"}}).body["token"]);
    std::vector<std::string> clans;
    const Reply open = client->Get("community", token);
    for (const auto& row : open.body["clans"]) clans.push_back(row["name"]);
    EXPECT_EQ(clans, (std::vector<std::string>{"Buyuk", "Kucuk", "Esit"}));

    // Members: contribution, then level, then name.
    db->Execute("UPDATE clan_members SET contribution = 4 WHERE account_id = (SELECT id FROM accounts WHERE username = 'Ddd')");
    const std::string bigOwner = client->Post("auth/login", {{"username", "Bbb"}, {"password", "correct horse"}}).body["token"];
    const Reply mine = client->Get("community", bigOwner);
    // Stops the test before the rows are indexed if the size is wrong.
    ASSERT_EQ(mine.body["members"].size(), 2u);
    // Both members are level 5, and Bbb would come first by name, so contribution 4 against 0 is
    // what puts Ddd on top.
    EXPECT_EQ(mine.body["members"][0]["username"], "Ddd");
    EXPECT_EQ(mine.body["members"][0]["contribution"], 4);
    EXPECT_EQ(mine.body["clan"]["members"], 2);
}

MENDREL_BACKENDS(ClanTest);

}  // namespace
}  // namespace Match3::Server::Testing
