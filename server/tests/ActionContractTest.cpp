// Account actions over HTTPS: every rule with its refusal, regeneration on the server's clock, form
// checks, idempotent replays and concurrent copies.
#include <chrono>
#include <future>
#include <string_view>
#include <vector>

#include "Economy/Catalogue.h"
#include "ServerFixture.h"
#include "Texts.h"

namespace Match3::Server::Testing {
namespace {

using ActionTest = ServerTest;
using Economy::Catalogue;

// Sends account actions through a client and checks both the reply and what the database holds
// afterwards. Store puts an account into the state a case needs without playing up to it, and Read
// fetches what was kept, so a reply that differs from the saved account fails. A table covers the
// single rules; the other tests cover sequences: regeneration, refused forms, repeated ids,
// parallel requests and a held lock. Times are offsets from Now, the fixture's start, so timers
// can be compared exactly.
constexpr std::int64_t Now = ServerTest::Start;
constexpr int Diamonds = Catalogue::StartingDiamonds;

// The result of FindBooster is dereferenced directly, so the sku has to be one the catalogue
// finds; refill and moves5 are priced by RefillPrice and ContinuePrice instead.
constexpr int PriceOf(std::string_view sku) { return Catalogue::FindBooster(sku)->price; }

// One request and its outcome. The before function shapes the stored account, and after is applied
// to a copy read back once that is saved, so it names only the fields the action should change.
struct Row {
    const char* name;
    std::function<void(Account&)> before;
    const char* action;
    const char* sku;
    int status;
    const char* error;
    // The stored account afterwards (checked for refusals too: they change nothing, or what is listed).
    std::function<void(Account&)> after;
};

// Rows sit close to the limits: with W wins per chest and one chest taken, 2W+2 wins earn the
// second and 2W-1 do not. A start costs no life; a life goes when an attempt is lost, also when a
// new start settles the open one, so 3 lives become 2 with the new attempt open. With 1 life left
// that settling leaves 0, and the start is refused with 409 although the loss is kept.
TEST_P(ActionTest, EveryActionAppliesItsRuleOrRefuses) {
    const auto none = [](Account&) {};
    const auto open = [](Account& a) { a.active = true; };
    std::vector<Row> rows = {
        {"start", none, "start", "", 200, "", open},
        {"start without lives", [](Account& a) { a.lives = 0; a.nextLife = Now + 100; }, "start", "", 409, Texts::NoLives, none},
        {"start settles an open attempt as a loss",
         [](Account& a) { a.active = true; a.lives = 3; a.nextLife = Now + 100; a.streak = 4; }, "start", "", 200, "",
         [](Account& a) { a.lives = 2; a.streak = 0; }},
        {"start settling the last life", [](Account& a) { a.active = true; a.lives = 1; a.nextLife = Now + 100; },
         "start", "", 409, Texts::NoLives, [](Account& a) { a.active = false; a.lives = 0; }},
        {"lose at full lives starts the timer", [](Account& a) { a.active = true; a.streak = 3; }, "lose", "", 200, "",
         [](Account& a) { a.active = false; a.streak = 0; a.lives = Catalogue::Capacity - 1; a.nextLife = Now + Catalogue::RefillSeconds; }},
        {"lose keeps a running timer", [](Account& a) { a.active = true; a.lives = 2; a.nextLife = Now + 600; }, "lose",
         "", 200, "", [](Account& a) { a.active = false; a.lives = 1; }},
        {"lose without an attempt", none, "lose", "", 200, "", none},
        // Paid wins need moves the server's replay confirms (VerifiedWinTest); a bare win proves nothing.
        {"win without a move list", [](Account& a) { a.active = true; a.level = 7; }, "win", "", 409,
         Texts::WinUnverified, none},
        {"win without an attempt", none, "win", "", 409, Texts::NoOpenLevel, none},
        {"refill", [](Account& a) { a.lives = 2; a.nextLife = Now + 60; a.diamonds = Catalogue::RefillPrice; }, "buy",
         "refill", 200, "", [](Account& a) { a.lives = Catalogue::Capacity; a.nextLife = 0; a.diamonds = 0; }},
        {"refill at full lives", none, "buy", "refill", 409, Texts::RefillRefused, none},
        {"refill short of diamonds",
         [](Account& a) { a.lives = 2; a.nextLife = Now + 60; a.diamonds = Catalogue::RefillPrice - 1; }, "buy", "refill",
         409, Texts::RefillRefused, none},
        {"five moves", [](Account& a) { a.active = true; a.diamonds = Catalogue::ContinuePrice; }, "buy", "moves5", 200,
         "", [](Account& a) { a.diamonds = 0; }},
        {"five moves without an attempt", none, "buy", "moves5", 409, Texts::NoOpenLevel, none},
        {"five moves short of diamonds", [](Account& a) { a.active = true; a.diamonds = Catalogue::ContinuePrice - 1; },
         "buy", "moves5", 409, Texts::NotEnoughDiamonds, none},
        {"consume", [](Account& a) { a.active = true; a.inventory.bomb = 2; }, "consume", "bomb", 200, "",
         [](Account& a) { a.inventory.bomb = 1; }},
        {"consume without the booster", open, "consume", "bomb", 409, Texts::NoBooster, none},
        {"consume without an attempt", [](Account& a) { a.inventory.bomb = 1; }, "consume", "bomb", 409,
         Texts::NoOpenLevel, none},
        {"daily", none, "daily", "", 200, "",
         [](Account& a) { a.daily = "2026-01-01"; a.diamonds = Diamonds + Catalogue::DailyGift; }},
        {"daily taken today", [](Account& a) { a.daily = "2026-01-01"; }, "daily", "", 409, Texts::DailyTaken, none},
        {"daily taken yesterday", [](Account& a) { a.daily = "2025-12-31"; }, "daily", "", 200, "",
         [](Account& a) { a.daily = "2026-01-01"; a.diamonds = Diamonds + Catalogue::DailyGift; }},
        {"chest", [](Account& a) { a.wins = 2 * Catalogue::WinsPerChest + 2; a.chests = 1; }, "chest", "", 200, "",
         [](Account& a) { a.chests = 2; a.diamonds = Diamonds + Catalogue::ChestGift; }},
        {"chest not due", [](Account& a) { a.wins = 2 * Catalogue::WinsPerChest - 1; a.chests = 1; }, "chest", "", 409,
         Texts::NoChest, none},
        {"renovate", [](Account& a) { a.stars = Catalogue::RenovationCost + 4; }, "renovate", "", 200, "",
         [](Account& a) { a.stars = 4; a.renovations = 1; a.diamonds = Diamonds + Catalogue::RenovationGift; }},
        {"renovate short of stars", [](Account& a) { a.stars = Catalogue::RenovationCost - 1; }, "renovate", "", 409,
         Texts::NeedStars, none},
    };
    for (const Economy::Booster& booster : Catalogue::Boosters) {
        const int price = booster.price;
        rows.push_back({"booster short of diamonds", [price](Account& a) { a.diamonds = price - 1; }, "buy",
                        booster.sku.data(), 409, Texts::BoosterTooExpensive, none});
    }
    int n = 0;
    for (const auto& row : rows) {
        // A new account for every row keeps one row's changes out of the next; the number makes
        // the name unique.
        const std::string name = "Player" + std::to_string(++n);
        const std::string token = client->Register(name);
        Store(*db, name, row.before);
        // Read after Store and before the request, so fields that the after function leaves alone
        // must survive the action: in the row with a running timer, nextLife has to remain Now +
        // 600 while lives go from 2 to 1.
        Account expected = Read(*db, name);
        row.after(expected);

        const Reply reply = client->Action(token, row.action, row.sku, NewId());
        EXPECT_EQ(reply.status, row.status) << row.name << ": " << reply.body.dump();
        EXPECT_EQ(reply.Error(), row.error) << row.name;
        const Account stored = Read(*db, name);
        EXPECT_EQ(ProfileJson(stored), ProfileJson(expected)) << row.name;
        if (row.status == 200) {
            EXPECT_EQ(reply.Profile(), ProfileJson(stored)) << row.name;
        }
    }
}

TEST_P(ActionTest, BoostersCostWhatTheStoreShows) {
    const std::string token = client->Register("Deniz42");
    int diamonds = Diamonds;
    for (const Economy::Booster& booster : Catalogue::Boosters) {
        const std::string sku(booster.sku);
        const Reply reply = client->Action(token, "buy", sku, NewId());
        ASSERT_EQ(reply.status, 200) << sku;
        diamonds -= booster.price;
        EXPECT_EQ(reply.Profile()["diamonds"], diamonds) << sku;
        EXPECT_EQ(reply.Profile()["inventory"][sku], 1) << sku;
    }
}

// With R for RefillSeconds, the first life is due at Now + R. At Now + 2R + 5 the lives due at R
// and 2R have arrived, and the next stays due at 3R, not R after the moment of the request.
TEST_P(ActionTest, LivesRegenerateOnTheServersClock) {
    const std::string token = client->Register("Deniz42");
    Store(*db, "Deniz42", [](Account& a) { a.lives = 0; a.nextLife = Now + Catalogue::RefillSeconds; });
    EXPECT_EQ(client->Action(token, "start", "", NewId()).Error(), Texts::NoLives);
    clock->Advance(2 * Catalogue::RefillSeconds + 5);  // two lives due, the timer keeps its phase
    const Reply me = client->Get("me", token);
    EXPECT_EQ(me.Profile()["lives"], 2);
    EXPECT_EQ(me.Profile()["nextLife"], Now + 3 * Catalogue::RefillSeconds);
    EXPECT_EQ(Read(*db, "Deniz42").lives, 2);  // saved, not only shown
    EXPECT_EQ(client->Action(token, "start", "", NewId()).status, 200);
    clock->Advance(10 * Catalogue::RefillSeconds);
    // The clock stands at Now + 12R + 5, past the due times 3R to 12R; that fills the lives, and a
    // nextLife of 0 says that no timer runs.
    EXPECT_EQ(client->Get("me", token).Profile()["nextLife"], 0);
}

TEST_P(ActionTest, MalformedIdsAndUnknownActionsAreRefusedAndNotKept) {
    const std::string token = client->Register("Deniz42");
    struct Case {
        nlohmann::json body;
        const char* error;
    };
    // Shared by the cases with an unknown action or sku, then sent once more after the loop to
    // show that those refusals did not use it up.
    const std::string id = NewId();
    // The ids are refused for being absent, holding upper-case letters, having 31 digits or
    // containing dashes. The skus show that matching is case-sensitive, that daily accepts no
    // booster name, that buy requires a sku, and that consume does not take the refill that buy
    // does.
    const Case cases[] = {
        {{{"action", "daily"}, {"sku", ""}}, Texts::BadActionId},
        {{{"action", "daily"}, {"sku", ""}, {"id", "0123456789ABCDEF0123456789abcdef"}}, Texts::BadActionId},
        {{{"action", "daily"}, {"sku", ""}, {"id", "0123456789abcdef0123456789abcde"}}, Texts::BadActionId},
        {{{"action", "daily"}, {"sku", ""}, {"id", "01234567-89ab-cdef-0123-456789abcdef"}}, Texts::BadActionId},
        {{{"action", "dance"}, {"sku", ""}, {"id", id}}, Texts::UnknownAction},
        {{{"action", "buy"}, {"sku", "castle"}, {"id", id}}, Texts::UnknownAction},
        {{{"action", "buy"}, {"sku", "Rocket"}, {"id", id}}, Texts::UnknownAction},
        {{{"action", "daily"}, {"sku", "rocket"}, {"id", id}}, Texts::UnknownAction},
        {{{"action", "consume"}, {"sku", "refill"}, {"id", id}}, Texts::UnknownAction},
        {{{"action", "buy"}, {"sku", ""}, {"id", id}}, Texts::UnknownAction},
    };
    for (const auto& c : cases) {
        const Reply reply = client->Post("action", c.body, token);
        EXPECT_EQ(reply.status, 400) << c.body.dump();
        EXPECT_EQ(reply.Error(), c.error) << c.body.dump();
    }
    // None of them was kept: the id still works for a real action, and absent members read as "".
    EXPECT_EQ(client->Post("action", {{"action", "daily"}, {"id", id}, {"sku", nullptr}}, token).status, 200);
    // Exactly one gift: the daily requests refused above have paid nothing.
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, Diamonds + Catalogue::DailyGift);
}

TEST_P(ActionTest, ARepeatedIdReplaysTheFirstOutcomeWithTodaysProfile) {
    const std::string token = client->Register("Deniz42");
    const std::string buy = NewId();
    ASSERT_EQ(client->Action(token, "buy", "rocket", buy).Profile()["diamonds"], Diamonds - PriceOf("rocket"));
    // Changes the balance between the purchase and its repeat, so that a profile saved with the
    // first reply could be told from the current one.
    ASSERT_EQ(client->Action(token, "daily", "", NewId()).status, 200);
    const Reply replay = client->Action(token, "buy", "rocket", buy);
    EXPECT_EQ(replay.status, 200);
    const int balance = Diamonds - PriceOf("rocket") + Catalogue::DailyGift;
    EXPECT_EQ(replay.Profile()["diamonds"], balance);  // current balance, charged once
    EXPECT_EQ(replay.Profile()["inventory"]["rocket"], 1);

    // The same id for another operation is refused and changes nothing.
    const Reply reused = client->Action(token, "buy", "bomb", buy);
    EXPECT_EQ(reused.status, 422);
    EXPECT_EQ(reused.Error(), Texts::IdReused);
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, balance);

    // A refusal is kept too: the repeat answers the same even once the action would succeed.
    const std::string early = NewId();
    EXPECT_EQ(client->Action(token, "win", "", early).Error(), Texts::NoOpenLevel);
    ASSERT_EQ(client->Action(token, "start", "", NewId()).status, 200);
    const Reply again = client->Action(token, "win", "", early);
    EXPECT_EQ(again.status, 409);
    // The text tells the two cases apart: judged anew, with the attempt open and no moves sent,
    // the win would also get 409 but with WinUnverified.
    EXPECT_EQ(again.Error(), Texts::NoOpenLevel);
    EXPECT_EQ(Read(*db, "Deniz42").wins, 0);

    // Ids belong to their account: another player's use of the same id is an operation of its own.
    const std::string other = client->Register("Other1");
    EXPECT_EQ(client->Action(other, "buy", "bomb", buy).Profile()["diamonds"], Diamonds - PriceOf("bomb"));
}

TEST_P(ActionTest, ThirtyTwoConcurrentCopiesOfOneIdApplyOnce) {
    const std::string token = client->Register("Deniz42");
    const std::string id = NewId();
    // Declared after token and id, which the threads use by reference: the futures are destroyed
    // first, and the destructor of a std::async future waits for its thread.
    std::vector<std::future<Reply>> copies;
    for (int i = 0; i < 32; ++i) {
        // With launch::async the copies run on threads of their own; deferred calls would run one
        // after another at get().
        copies.push_back(std::async(std::launch::async, [&] { return server->NewClient()->Action(token, "buy", "orb", id); }));
    }
    for (auto& copy : copies) {
        const Reply reply = copy.get();
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        EXPECT_EQ(reply.Profile()["diamonds"], Diamonds - PriceOf("orb"));
    }
    const Account stored = Read(*db, "Deniz42");
    EXPECT_EQ(stored.diamonds, Diamonds - PriceOf("orb"));
    EXPECT_EQ(stored.inventory.orb, 1);
}

// Here the ids differ, so each request is a purchase of its own and only the balance limits them.
// The 32 requests have to be at least as many as the balance can pay for, or the counts below
// would not hold.
TEST_P(ActionTest, ThirtyTwoConcurrentSpendsNeverGoBelowZero) {
    const std::string token = client->Register("Deniz42");
    std::vector<std::future<Reply>> spends;
    for (int i = 0; i < 32; ++i) {
        spends.push_back(std::async(std::launch::async, [&] { return server->NewClient()->Action(token, "buy", "bomb", NewId()); }));
    }
    int applied = 0;
    for (auto& spend : spends) {
        const Reply reply = spend.get();
        if (reply.status == 200) {
            ++applied;
            EXPECT_GE(reply.Profile()["diamonds"].get<int>(), 0);
        } else {
            EXPECT_EQ(reply.status, 409);
            EXPECT_EQ(reply.Error(), Texts::BoosterTooExpensive);
        }
    }
    // Whole purchases only: a balance of 100 and a price of 30, for example, would give 3
    // purchases and leave 10.
    EXPECT_EQ(applied, Diamonds / PriceOf("bomb"));
    const Account stored = Read(*db, "Deniz42");
    EXPECT_EQ(stored.diamonds, Diamonds % PriceOf("bomb"));
    EXPECT_EQ(stored.inventory.bomb, Diamonds / PriceOf("bomb"));
}

TEST_P(ActionTest, ALockHeldTooLongGivesBusyAndTheRetryApplies) {
    const std::string token = client->Register("Deniz42");
    const std::string id = NewId();
    db->Begin();
    // Holds the player's row so that the server's purchase has to wait. On SQLite, Begin alone
    // already holds the file's writer lock until Rollback.
    db->Query("SELECT id FROM accounts WHERE username = 'Deniz42'" + std::string(db->ForUpdate()));
    const auto started = std::chrono::steady_clock::now();
    const Reply busy = client->Action(token, "buy", "rocket", id);
    const auto waited = std::chrono::steady_clock::now() - started;
    // Ends the transaction before the checks, because the retry below needs the same lock.
    db->Rollback();
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.Error(), Texts::ServerBusy);
    EXPECT_EQ(httplib::detail::get_header_value(busy.headers, "Retry-After", 0, ""), std::string("1"));
    // Half a second under SQLite's 5000 ms wait, to show that the server waited for the lock
    // before giving up.
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, Diamonds);
    // Unlike a refusal such as NoOpenLevel, busy is not kept as the id's outcome, so the same id
    // goes through now and is charged once.
    EXPECT_EQ(client->Action(token, "buy", "rocket", id).Profile()["diamonds"], Diamonds - PriceOf("rocket"));
}

MENDREL_BACKENDS(ActionTest);

}  // namespace
}  // namespace Match3::Server::Testing
