// The per-account request limit across server processes: limiters sharing one count on each
// database, two real server processes on one database, and what happens when the count is slow or
// cannot be reached.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Http/RequestLimiter.h"
#include "ServerFixture.h"
#include "Tls/LocalAuthority.h"

namespace Match3::Server::Testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int Limit = 10;
constexpr std::int64_t Second = 1767225600;

// Calls Allow for one account and second from `threads` threads per limiter until `duration` has
// passed, leaving time for every lease to arrive; returns how many calls were admitted.
int Hammer(const std::vector<RequestLimiter*>& limiters, std::int64_t second, int threads,
           std::chrono::milliseconds duration) {
    std::atomic<int> admitted{0};
    const auto end = SteadyClock::now() + duration;
    std::vector<std::thread> running;
    for (RequestLimiter* limiter : limiters) {
        for (int t = 0; t < threads; ++t) {
            running.emplace_back([&, limiter] {
                while (SteadyClock::now() < end) {
                    if (limiter->Allow(7, second)) ++admitted;
                    std::this_thread::sleep_for(200us);
                }
            });
        }
    }
    for (auto& thread : running) thread.join();
    return admitted;
}

class RequestLimiterTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam(), dir.path());
        if (!database->available())
            GTEST_SKIP() << "PostgreSQL cases need MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
    }
    std::unique_ptr<RequestLimiter> Limiter(RequestLimiter::Timing timing = {}) const {
        return std::make_unique<RequestLimiter>(
            Limit, std::make_unique<RequestCounts>(*RequestCounts::For(DbTarget::Parse(database->target()))), timing);
    }

    TempDir dir;
    std::unique_ptr<TestDatabase> database;
};

TEST_P(RequestLimiterTest, OneProcessAdmitsExactlyTheLimitEachSecond) {
    const auto limiter = Limiter();
    for (std::int64_t second = Second; second < Second + 3; ++second)
        EXPECT_EQ(Hammer({limiter.get()}, second, 4, 300ms), Limit) << second - Second;
}

TEST_P(RequestLimiterTest, SeveralProcessesStayWithinTheLimitAndTheirAdvances) {
    std::vector<std::unique_ptr<RequestLimiter>> owned;
    for (int i = 0; i < 3; ++i) owned.push_back(Limiter());
    std::vector<RequestLimiter*> limiters;
    for (const auto& limiter : owned) limiters.push_back(limiter.get());
    const int bound = Limit + static_cast<int>(limiters.size()) * owned.front()->advance();
    for (std::int64_t second = Second; second < Second + 3; ++second) {
        const int admitted = Hammer(limiters, second, 4, 300ms);
        EXPECT_GE(admitted, Limit) << second - Second;
        EXPECT_LE(admitted, bound) << second - Second;
    }
    // Each process alone would have admitted the whole limit.
    EXPECT_LT(bound, 3 * Limit);
}

MENDREL_BACKENDS(RequestLimiterTest);

// A count that cannot be reached: the process counts the account alone, and no call waits for it.
TEST(RequestLimiterOutageTest, AnUnreachableCountLeavesEachProcessCountingAlone) {
    TempDir dir;
    const DbTarget nowhere = DbTarget::Parse("postgresql://nobody@/none?host=" + (dir.path() / "no-socket").string());
    RequestLimiter limiter(Limit, std::make_unique<RequestCounts>(nowhere), {250ms, 60000ms});
    EXPECT_TRUE(limiter.Allow(7, Second));
    const auto deadline = SteadyClock::now() + 10s;
    while (limiter.Shared() && SteadyClock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(limiter.Shared());
    EXPECT_EQ(Hammer({&limiter}, Second + 1, 2, 100ms), Limit);
}

// A count held up by a lock: once the round trip outlasts the patience, requests are counted in the
// process alone instead of being refused, and sharing resumes when the count answers again.
TEST(RequestLimiterSlowCountTest, ASlowCountNeitherRefusesNorHoldsUpRequests) {
    TempDir dir;
    TestDatabase database(Backend::Postgres, dir.path());
    if (!database.available()) GTEST_SKIP() << "needs MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
    const DbTarget target = DbTarget::Parse(database.target());
    RequestLimiter first(Limit, std::make_unique<RequestCounts>(target), {50ms, 1000ms});
    RequestLimiter second(Limit, std::make_unique<RequestCounts>(target), {50ms, 1000ms});
    ASSERT_EQ(Hammer({&first}, Second, 1, 100ms), Limit);  // the table now exists

    auto blocker = database.Connect();
    blocker->Begin();
    blocker->Script("LOCK TABLE request_counts IN ACCESS EXCLUSIVE MODE");
    // Every call answers at once although no round trip can end: each process admits its own limit.
    auto held = std::async(std::launch::async, [&] { return Hammer({&first, &second}, Second + 1, 2, 300ms); });
    ASSERT_EQ(held.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(held.get(), 2 * Limit);
    EXPECT_FALSE(first.Shared());
    blocker->Rollback();

    const auto deadline = SteadyClock::now() + 10s;
    while (!(first.Shared() && second.Shared()) && SteadyClock::now() < deadline) {
        first.Allow(8, Second + 2);
        second.Allow(8, Second + 2);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(first.Shared() && second.Shared());
    const int admitted = Hammer({&first, &second}, Second + 3, 2, 300ms);
    EXPECT_GE(admitted, Limit);
    EXPECT_LE(admitted, Limit + 2 * first.advance());
}

// Two mendrel-server processes on one database, one account hammered through both inside one
// second of their clocks: the replies admitted stay within the bound for two processes.
class TwoServerLimitTest : public ::testing::TestWithParam<Backend> {};

TEST_P(TwoServerLimitTest, OneAccountHasOneBudgetAcrossTwoServers) {
    TempDir dir;
    TestDatabase database(GetParam(), dir.path());
    if (!database.available()) GTEST_SKIP() << "needs MENDREL_TEST_PG_URL; ./test starts a cluster and sets it";
    const auto data = dir.path() / "data";
    const std::string ca = LocalAuthority::Ensure(data).caFile.string();
    const std::string token = SeedAccount(database.target(), "Deniz42", 100);
    ServerProcess first(data, database.target(), 0, Limit);
    ServerProcess second(data, database.target(), 0, Limit);
    // advance() of a limiter with the servers' limit.
    const int bound = Limit + 2 * RequestLimiter(Limit, nullptr).advance();

    constexpr int ThreadsPerServer = 4;
    constexpr int RequestsPerThread = 5;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 2 * ThreadsPerServer; ++i)
        clients.push_back(std::make_unique<Client>(i % 2 ? second.port() : first.port(), ca));
    // Each connection is opened before the bursts.
    for (auto& client : clients) {
        const int status = client->Get("me", token).status;
        ASSERT_TRUE(status == 200 || status == 429) << status;
    }

    // A burst that straddles a second of the servers' clocks proves nothing: it is sent again.
    int proved = 0;
    for (int attempt = 0; attempt < 10 && proved < 2; ++attempt) {
        // Start 100 ms into a fresh second.
        const auto now = std::chrono::system_clock::now();
        const auto start = std::chrono::floor<std::chrono::seconds>(now) + 1s + 100ms;
        std::this_thread::sleep_until(start);
        std::atomic<int> admitted{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> threads;
        for (auto& client : clients) {
            threads.emplace_back([&, c = client.get()] {
                for (int r = 0; r < RequestsPerThread; ++r) {
                    const int status = c->Get("me", token).status;
                    if (status == 200) ++admitted;
                    else if (status == 429) ++refused;
                    else ADD_FAILURE() << "status " << status;
                }
            });
        }
        for (auto& thread : threads) thread.join();
        const auto end = std::chrono::system_clock::now();
        if (std::chrono::floor<std::chrono::seconds>(end) != std::chrono::floor<std::chrono::seconds>(start)) continue;
        ++proved;
        EXPECT_GE(admitted.load(), Limit);
        EXPECT_LE(admitted.load(), bound);
        EXPECT_EQ(admitted + refused, 2 * ThreadsPerServer * RequestsPerThread);
    }
    EXPECT_GE(proved, 1) << "no burst fitted in one second";
}

MENDREL_BACKENDS(TwoServerLimitTest);

}  // namespace
}  // namespace Match3::Server::Testing
