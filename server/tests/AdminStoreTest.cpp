// Admin page storage: sessions that end with their time or their admin role, and audited operations
// on accounts that never take a balance below zero.
#include "Accounts/AdminSessions.h"
#include "Accounts/Tokens.h"
#include "Game/AdminOperations.h"
#include "ServerFixture.h"
#include "Storage/Schema.h"

namespace Match3::Server::Testing {
namespace {

// Runs the admin page's storage code directly against a migrated database, with no HTTP server in
// between. The fixture makes a fresh database with one admin and one ordinary player, and the
// tests then call the session, token and account operations on the same connection. Every call is
// handed its time as an argument, so expiry is tested by passing later times and nothing waits.
// The steps inside a test build on each other: balances, roles and sessions left by one line are
// what the next line checks.
constexpr std::int64_t Now = 1767225600;

// Each test runs once per Backend value. The directory is declared before the database, so it is
// destroyed after it and the files outlive their user.
class AdminStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam(), dir.path());
        // A skip here returns from SetUp, so the test body does not run but TearDown does; db is
        // still null then, and resetting a null pointer does nothing.
        if (!database->available())
            GTEST_SKIP() << "PostgreSQL cases need MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
        db = database->Connect();
        // The tables must exist before the first account is created.
        Schema::Migrate(*db);
        admin = *AccountRepository::Create(*db, "Yonetici", "x", Now);
        // An account is made without the admin role; sessions opened for it would not resolve
        // without this step.
        AccountRepository::SetRole(*db, admin, "admin");
        player = *AccountRepository::Create(*db, "Oyuncu7", "x", Now);
    }
    void TearDown() override {
        // The connection goes before the database it came from.
        db.reset();
        database.reset();
    }

    TempDir dir;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbConnection> db;
    std::int64_t admin = 0;
    std::int64_t player = 0;
};

TEST_P(AdminStoreTest, SessionsLastEightHoursAndOnlyForAdmins) {
    const auto opened = AdminSessions::Open(*db, admin, Now);
    EXPECT_EQ(opened.cookie.size(), 43u);
    // Looking the raw cookie up as a hash finds no row, so what the table stores is not the cookie
    // itself.
    EXPECT_FALSE(db->QueryOne("SELECT hash FROM admin_sessions WHERE hash = $1", {opened.cookie}));
    // The end is exclusive: 8 * 3600 is 28800, so the session resolves at second 28799 and is
    // refused at 28800.
    const auto session = AdminSessions::Resolve(*db, opened.cookie, Now + 8 * 3600 - 1);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->accountId, admin);
    EXPECT_TRUE(AdminSessions::CsrfMatches(*session, opened.csrf));
    EXPECT_FALSE(AdminSessions::CsrfMatches(*session, ""));
    // Dropping the first character and adding one at the end keeps the length, so the mismatch has
    // to be found in the content.
    EXPECT_FALSE(AdminSessions::CsrfMatches(*session, opened.csrf.substr(1) + "0"));
    // This call must come before the next one: resolving at the limit removes the session, which
    // is why the earlier time no longer helps.
    EXPECT_FALSE(AdminSessions::Resolve(*db, opened.cookie, Now + 8 * 3600));
    EXPECT_FALSE(AdminSessions::Resolve(*db, opened.cookie, Now));  // an expired session is gone

    const auto demoted = AdminSessions::Open(*db, admin, Now);
    // The session was opened while the account was an admin, so the refusal shows that the role is
    // looked at again on resolving.
    AccountRepository::SetRole(*db, admin, "player");
    EXPECT_FALSE(AdminSessions::Resolve(*db, demoted.cookie, Now));
    // With the role restored, a missing role can no longer explain the refusal after Close.
    AccountRepository::SetRole(*db, admin, "admin");
    AdminSessions::Close(*db, demoted.cookie);
    EXPECT_FALSE(AdminSessions::Resolve(*db, demoted.cookie, Now));
    EXPECT_FALSE(AdminSessions::Resolve(*db, "not a cookie", Now));
}

TEST_P(AdminStoreTest, GrantsAreAuditedAndNeverGoBelowZero) {
    using Outcome = AdminOperations::Outcome;
    // The account starts with 100 diamonds, so this makes 350. Taking 351 would leave -1 and is
    // refused; taking 350 leaves exactly 0 and is allowed.
    EXPECT_EQ(AdminOperations::GrantDiamonds(*db, admin, player, 250, "sohbet satisi", Now), Outcome::Done);
    EXPECT_EQ(AdminOperations::GrantDiamonds(*db, admin, player, -351, "", Now), Outcome::WouldGoNegative);
    EXPECT_EQ(AdminOperations::GrantDiamonds(*db, admin, player, -350, "iade", Now), Outcome::Done);
    EXPECT_EQ(AdminOperations::GrantDiamonds(*db, admin, player, 0, "", Now), Outcome::BadValue);
    // The amount does not fit in 32 signed bits; cut down to them it would turn into -1294967296,
    // so it has to reach the range check at full width.
    EXPECT_EQ(AdminOperations::GrantDiamonds(*db, admin, player, 3'000'000'000LL, "", Now), Outcome::BadValue);
    EXPECT_EQ(AdminOperations::GrantDiamonds(*db, admin, player + 100, 5, "", Now), Outcome::NoAccount);
    EXPECT_EQ(Read(*db, "Oyuncu7").diamonds, 0);

    const auto audit = AdminOperations::Audit(*db);
    ASSERT_EQ(audit.size(), 2u);  // refusals leave no trace
    // The newest entry comes first: this is the -350 grant, not the 250 one, although both carry
    // the same time.
    EXPECT_EQ(audit[0].what, "grant-diamonds");
    EXPECT_EQ(audit[0].actorId, admin);
    EXPECT_EQ(audit[0].accountId, player);
    // Parsed before comparing, so key order and spacing do not matter. The balance recorded is the
    // one after the change.
    EXPECT_EQ(nlohmann::json::parse(audit[0].detail),
              (nlohmann::json{{"amount", -350}, {"balance", 0}, {"note", "iade"}}));
}

TEST_P(AdminStoreTest, RolesTokensAndSearch) {
    using Outcome = AdminOperations::Outcome;
    const std::string token = Tokens::Issue(*db, player, Now);
    // An unknown role is refused before the valid change below, which then starts from an
    // unchanged player.
    EXPECT_EQ(AdminOperations::SetRole(*db, admin, player, "owner", Now), Outcome::BadValue);
    EXPECT_EQ(AdminOperations::SetRole(*db, admin, player, "admin", Now), Outcome::Done);
    EXPECT_EQ(Read(*db, "Oyuncu7").role, "admin");
    EXPECT_EQ(AdminOperations::RevokeTokens(*db, admin, player, Now), Outcome::Done);
    EXPECT_FALSE(Tokens::Resolve(*db, token, Now));

    AccountRepository::Create(*db, "Oyuncu70", "x", Now);
    AccountRepository::Create(*db, "Baska", "x", Now);
    std::vector<std::string> names;
    // Case is ignored and a longer name that begins with the text matches too, so both Oyuncu7 and
    // Oyuncu70 come back, in that order.
    for (const auto& account : AdminOperations::Find(*db, "oyUNcu7")) names.push_back(account.username);
    EXPECT_EQ(names, (std::vector<std::string>{"Oyuncu7", "Oyuncu70"}));
    // Only letters and digits of the text count: nothing in it reaches the query's pattern.
    EXPECT_TRUE(AdminOperations::Find(*db, "%' OR 1=1 --").empty());
    // With its sign dropped the text is empty, which matches all four accounts: two from SetUp and
    // two from this test. The text above shrinks to "OR11", which is in none of the names.
    EXPECT_EQ(AdminOperations::Find(*db, "%").size(), 4u);
}

MENDREL_BACKENDS(AdminStoreTest);

}  // namespace
}  // namespace Match3::Server::Testing
