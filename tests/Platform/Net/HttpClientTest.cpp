// The HTTPS client against a loopback server: what reaches the server, and how each transport fault
// ends, without any pump waiting on the network.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "Platform/Engine/Engine.h"
#include "Platform/Net/HttpClient.h"
#include "Support/LoopbackHttps.h"
#include "Support/TestSupport.h"

namespace Match3::Platform::Net {
namespace {

using Testing::LoopbackHttpsServer;
using Testing::TestAuthority;
using Clock = std::chrono::steady_clock;

// Sends real requests to TLS servers on the loopback address and pumps the client by hand until
// each call ends. The server's handlers run on other threads and leave what they received in one
// shared record, guarded by a mutex and read back as a copy. Two certificate authorities serve the
// whole suite: requests trust the first by default, and the second stands for a server the client
// must refuse. A flag cuts the slow route short, so that a test need not sit through the full
// reply.
struct Seen {
    std::string method;
    std::string body;
    std::multimap<std::string, std::string> headers;
};

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder comes first because both authorities are given paths inside it; teardown
        // removes it last for the same reason.
        folder = std::make_unique<Testing::TempDir>();
        trusted = std::make_unique<TestAuthority>(folder->Path() / "trusted");
        stranger = std::make_unique<TestAuthority>(folder->Path() / "stranger", "Some Other Authority");
    }
    static void TearDownTestSuite() {
        trusted.reset();
        stranger.reset();
        folder.reset();
    }

    // Serves the routes every test uses, with certificates of `authority`.
    std::unique_ptr<LoopbackHttpsServer> Serve(const TestAuthority& authority) {
        auto server = std::make_unique<LoopbackHttpsServer>(authority);
        auto& s = server->Server();
        // Captures the fixture, so a server must not outlive it. Each test holds its server in a
        // local variable, which is destroyed before the fixture.
        const auto record = [this](const httplib::Request& request) {
            std::lock_guard lock(mutex);
            seen.method = request.method;
            seen.body = request.body;
            seen.headers.clear();
            // This plain multimap compares names by exact case, unlike the library's own header
            // map, so lookups must use the spelling that was sent.
            for (const auto& [name, value] : request.headers) seen.headers.emplace(name, value);
        };
        s.Get("/echo", [record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_content("{\"ok\":true}", "application/json");
        });
        s.Post("/echo", [record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_content(q.body, "application/json");
        });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& r) {
            r.status = 503;
            r.set_content("busy", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            // The whole body is known here, so its length is announced and a client can refuse it
            // before reading any of it.
            r.set_content(std::string(5000, 'x'), "text/plain");
        });
        // No length announced: the cap must hold while the bytes arrive.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string piece(1000, 'y');
                for (int i = 0; i < 5; ++i) sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            });
        });
        // One byte every 100 ms for 3 s.
        s.Get("/trickle", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far, so 30 bytes at 100 ms each last 3
                // s. The flag is looked at once per byte, so a stop takes effect after at most one
                // more sleep.
                if (offset >= 30 || stopping) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                sink.write(" ", 1);
                return true;
            });
        });
        // All routes are in place before the server starts to accept requests.
        server->Start();
        return server;
    }

    // Pumps until the call is done (as the engine would, once a frame) and reports the longest pump.
    double Finish(const std::shared_ptr<HttpCall>& call, double limitSeconds = 10.0) {
        double longest = 0.0;
        const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        // On reaching the limit this returns with the call unfinished, and the caller's own checks
        // then fail instead of the test hanging.
        while (!call->Done() && Clock::now() < end) {
            const auto start = Clock::now();
            client.Pump();
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
            // The sleep lies outside the measured span, so the result counts time spent in Pump
            // alone.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return longest;
    }

    HttpRequest Get(const std::string& url) {
        HttpRequest request;
        request.url = url;
        // Shorter than the 10 s that Finish allows, so a stuck transfer ends with a timeout result
        // while it is still being pumped.
        request.timeoutSeconds = 5.0;
        // The test authority is not among the system's, so without this file even the good server
        // is refused.
        request.extraAuthority = trusted->caFile;
        return request;
    }

    Seen Last() {
        // The copy is made under the lock, so a handler on a server thread can't change it
        // halfway.
        std::lock_guard lock(mutex);
        return seen;
    }

    static inline std::unique_ptr<Testing::TempDir> folder;
    static inline std::unique_ptr<TestAuthority> trusted;
    static inline std::unique_ptr<TestAuthority> stranger;
    Testing::LogCapture log;
    HttpClient client;
    std::mutex mutex;
    Seen seen;
    // Atomic because the test thread sets it while server threads read it.
    std::atomic<bool> stopping{false};
};

TEST_F(HttpClientTest, GetSendsNoBodyNorContentTypeAndReadsStatusAndBody) {
    auto server = Serve(*trusted);
    auto call = client.Send(Get(server->Base() + "/echo"));
    // Sending only starts the call; without a pump it can't be finished yet.
    EXPECT_FALSE(call->Done());
    Finish(call);
    ASSERT_TRUE(call->Response().Succeeded()) << call->Response().error;
    EXPECT_EQ(call->Response().status, 200);
    EXPECT_EQ(call->Response().body, "{\"ok\":true}");
    const Seen got = Last();
    EXPECT_EQ(got.method, "GET");
    EXPECT_TRUE(got.body.empty());
    EXPECT_EQ(got.headers.count("Content-Type"), 0u);
    EXPECT_EQ(client.Running(), 0u);
}

TEST_F(HttpClientTest, PostSendsTheBodyByteForByteWithTheCallersHeaders) {
    auto server = Serve(*trusted);
    HttpRequest request = Get(server->Base() + "/echo");
    request.method = HttpRequest::Method::Post;
    // The literal is split after \x9F because the following e is a hex digit and would be read as
    // part of the escape.
    request.body = "{\"username\":\"Ay\xC5\x9F" "e\",\"n\":1}";
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}};
    auto call = client.Send(request);
    Finish(call);
    ASSERT_TRUE(call->Response().Succeeded()) << call->Response().error;
    EXPECT_EQ(call->Response().body, request.body);
    const Seen got = Last();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.body, request.body);
    EXPECT_EQ(got.headers.find("Content-Type")->second, "application/json");
    EXPECT_EQ(got.headers.find("Authorization")->second, "Bearer abc");
    // An Expect header would ask the server for an interim reply before the body is sent.
    EXPECT_EQ(got.headers.count("Expect"), 0u);
}

TEST_F(HttpClientTest, AnHttpErrorStatusIsACompleteTransferThatDidNotSucceed) {
    auto server = Serve(*trusted);
    auto call = client.Send(Get(server->Base() + "/fail"));
    Finish(call);
    // Transport and status are separate results: a 503 arrives intact, so the transport is Ok and
    // the body is kept, but Succeeded also looks at the status.
    EXPECT_EQ(call->Response().transport, HttpTransport::Ok);
    EXPECT_EQ(call->Response().status, 503);
    EXPECT_EQ(call->Response().body, "busy");
    EXPECT_FALSE(call->Response().Succeeded());
}

TEST_F(HttpClientTest, TransportFaultsEndWithTheirOwnResult) {
    auto good = Serve(*trusted);
    auto foreign = Serve(*stranger);
    const std::string nobody = "https://127.0.0.1:" + std::to_string(Testing::UnusedLoopbackPort());
    struct Case {
        const char* name;
        std::string url;
        std::size_t cap;
        HttpTransport expected;
    };
    // The 4096 cap is below the 5000 bytes both large routes send; in the chunked one, four pieces
    // make 4000 and the fifth crosses it. The other rows use 1 MiB so that size plays no part.
    const std::vector<Case> cases = {
        {"certificate of another authority", foreign->Base() + "/echo", 1u << 20, HttpTransport::TlsFailed},
        {"nobody listening", nobody + "/echo", 1u << 20, HttpTransport::ConnectFailed},
        {"announced length over the cap", good->Base() + "/big", 4096, HttpTransport::TooLarge},
        {"chunked reply over the cap", good->Base() + "/big-chunked", 4096, HttpTransport::TooLarge},
        {"plain http", "http://127.0.0.1:1/echo", 1u << 20, HttpTransport::InvalidRequest},
        {"no scheme", "127.0.0.1/echo", 1u << 20, HttpTransport::InvalidRequest},
    };
    for (const auto& c : cases) {
        HttpRequest request = Get(c.url);
        request.maxReplyBytes = c.cap;
        auto call = client.Send(request);
        Finish(call);
        EXPECT_EQ(call->Response().transport, c.expected) << c.name << ": " << call->Response().error;
        // Bytes that arrived before the fault are not handed over as a partial body.
        EXPECT_TRUE(call->Response().body.empty()) << c.name;
        EXPECT_FALSE(call->Response().Succeeded()) << c.name;
    }
    // Exactly at the cap still fits.
    HttpRequest request = Get(good->Base() + "/big");
    // The cap is inclusive: 5000 bytes pass a cap of 5000.
    request.maxReplyBytes = 5000;
    auto call = client.Send(request);
    Finish(call);
    EXPECT_TRUE(call->Response().Succeeded()) << call->Response().error;
}

TEST_F(HttpClientTest, OnlyTheSystemAuthoritiesWithoutTheExtraFile) {
    auto server = Serve(*trusted);
    HttpRequest request = Get(server->Base() + "/echo");
    request.extraAuthority.clear();
    auto call = client.Send(request);
    Finish(call);
    EXPECT_EQ(call->Response().transport, HttpTransport::TlsFailed) << call->Response().error;
}

TEST_F(HttpClientTest, ASlowTrickleTimesOutWhileNoPumpWaitsOnIt) {
    auto server = Serve(*trusted);
    HttpRequest request = Get(server->Base() + "/trickle");
    // The timeout covers the whole transfer. Bytes keep arriving every 100 ms, so a limit on idle
    // time alone would never fire here.
    request.timeoutSeconds = 0.8;
    const auto start = Clock::now();
    auto call = client.Send(request);
    const double longest = Finish(call);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // Releases the handler before the server is destroyed at the end of the test.
    stopping = true;
    EXPECT_EQ(call->Response().transport, HttpTransport::TimedOut) << call->Response().error;
    // The lower bound leaves a little room for timer rounding; the upper one stays under the 3 s
    // trickle, so the reply can't have ended by itself.
    EXPECT_GE(elapsed, 0.75);
    EXPECT_LT(elapsed, 2.5);
    // The server sleeps 100 ms between bytes; a pump that waited for one would take that long.
    EXPECT_LT(longest, 0.09);
}

TEST_F(HttpClientTest, DroppingAnUnfinishedCallCancelsItsTransfer) {
    auto server = Serve(*trusted);
    auto call = client.Send(Get(server->Base() + "/trickle"));
    // These pumps start the transfer without waiting; a 3 s reply can't be complete after them.
    for (int i = 0; i < 5; ++i) client.Pump();
    EXPECT_EQ(client.Running(), 1u);
    call.reset();
    // The count is checked after one more pump, which is where the client may notice that the
    // caller's handle is gone.
    client.Pump();
    EXPECT_EQ(client.Running(), 0u);
    stopping = true;
}

TEST_F(HttpClientTest, TheEnginePumpsRequestsInItsFrame) {
    auto server = Serve(*trusted);
    Engine engine(EngineOptions{.headless = true});
    auto call = engine.Http().Send(Get(server->Base() + "/echo"));
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!call->Done() && Clock::now() < end) {
        // The test never pumps; stepping the engine is all that moves the call forward.
        engine.Step(Platform::FixedStep);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(call->Response().Succeeded()) << call->Response().error;
}

}  // namespace
}  // namespace Match3::Platform::Net
