// What an account action costs PostgreSQL in round trips: one for its reads (BEGIN, the account's lock,
// the stored outcome and the open attempt together), one for its writes and the COMMIT, whatever the
// action and its outcome. The token check before it is the route's own.
#include <string>
#include <vector>

#include "Economy/Catalogue.h"
#include "Game/ActionService.h"
#include "Game/Attempts.h"
#include "ServerFixture.h"

namespace Match3::Server::Testing {
namespace {

using ActionRoundTripTest = ServerTest;

struct Step {
    const char* action;
    const char* sku;
    std::string id;
    int status;
};

TEST_P(ActionRoundTripTest, EveryActionTakesTwoRoundTripsAndKeepsItsOutcome) {
    client->Register("Deniz42");
    const std::int64_t account = Read(*db, "Deniz42").id;
    const std::string start = NewId();
    const std::vector<Step> steps = {
        {"start", "", start, 200},
        {"win", "", NewId(), 409},   // no moves: refused after the replay's verdict is kept
        {"start", "", NewId(), 200},  // settles the open attempt as a loss
        {"buy", "moves5", NewId(), 200},
        {"lose", "", NewId(), 200},
        {"buy", "refill", NewId(), 200},
        {"buy", "refill", NewId(), 409},  // full lives: a kept refusal
        {"start", "", start, 200},        // a repeated id replays its first outcome
    };
    for (const Step& step : steps) {
        const std::int64_t before = db->roundTrips();
        const ServiceReply reply = ActionService::Run(*db, account, step.action, step.sku, step.id, Start);
        EXPECT_EQ(reply.status, step.status) << step.action << " " << step.sku << ": " << reply.body.dump();
        EXPECT_EQ(db->roundTrips() - before, 2) << step.action << " " << step.sku;
    }
    // Every write reached the database: two attempts opened, the first lost to the second start, the
    // second with its continue and lost; one stored outcome per distinct id.
    const auto attempts = Attempts::Last(*db, account, 5);
    ASSERT_EQ(attempts.size(), 2U);
    EXPECT_EQ(attempts[0].verdict, "lost");
    EXPECT_EQ(attempts[0].continues, 1);
    EXPECT_EQ(attempts[1].verdict, "lost");
    EXPECT_EQ(attempts[1].refusals, 1);
    EXPECT_EQ(attempts[1].reason, "no moves");
    const auto kept = db->QueryOne("SELECT COUNT(*) FROM actions WHERE account_id = $1", {account});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Int(0), 7);
    const Account after = Read(*db, "Deniz42");
    EXPECT_FALSE(after.active);
    EXPECT_EQ(after.lives, Economy::Catalogue::Capacity);
}

INSTANTIATE_TEST_SUITE_P(Postgres, ActionRoundTripTest, ::testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace Match3::Server::Testing
