// A world for the account and release clients: the ledger fixture's temporary preference store and
// clock, a credential store on a temporary file, a loopback HTTPS server whose replies each test
// sets per route, and a headless engine stepped until something has happened.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "Data/AccountClient.h"
#include "Data/NetworkFailure.h"
#include "Data/ServerSettings.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Storage/CredentialStore.h"
#include "Support/LedgerFixture.h"
#include "Support/LoopbackHttps.h"

namespace Match3::Testing {

// Runs the real account client against scripted replies. SetUp starts a FakeAccountServer and
// publishes its address, the credential store and the dialog through process-wide registrations,
// so these must be in place before Boot starts the client. A test then scripts replies with On,
// triggers an action, steps the engine with StepUntil or Settle, and reads back what was sent
// through Requests. Replies are made off the test thread, so the server's mutex guards the handler
// table and the request log.
struct CannedReply {
    int status = 200;
    std::string body;
};

struct SeenRequest {
    std::string method;
    std::string route;   // decoded
    std::string target;  // path and query as sent
    std::string body;
    std::string authorization;
    // Kept apart from the value, so a test can tell a request without the header from one with an
    // empty header.
    bool hasContentType = false;
};

// The account API on loopback: replies come from a per-route function, every request is recorded.
class FakeAccountServer {
public:
    using Handler = std::function<CannedReply(const SeenRequest&)>;

    explicit FakeAccountServer(const TestAuthority& authority) : server(authority) {
        const auto serve = [this](const httplib::Request& q, httplib::Response& r) {
            SeenRequest seen{q.method, q.get_param_value("route"), q.target, q.body,
                             q.get_header_value("Authorization"), q.has_header("Content-Type")};
            // Copied under the lock but called after it is released. The mutex is not recursive,
            // so a handler that calls On or Requests would otherwise deadlock.
            Handler handler;
            {
                std::lock_guard lock(mutex);
                requests.push_back(seen);
                const auto found = handlers.find(seen.route);
                if (found != handlers.end()) handler = found->second;
            }
            // A route without a handler is still recorded, then answered with 404 and a JSON error
            // body.
            const CannedReply reply = handler ? handler(seen) : CannedReply{404, "{\"error\":\"Bilinmeyen istek.\"}"};
            r.status = reply.status;
            r.set_content(reply.body, "application/json; charset=utf-8");
        };
        // GET and POST share one function and one handler per route; a handler that must tell them
        // apart reads the method.
        server.Server().Get("/mendrel-match/api/index.php", serve);
        server.Server().Post("/mendrel-match/api/index.php", serve);
        // This path carries no route parameter, so it is filed under the fixed key "release" in
        // the same table and log.
        server.Server().Get("/mendrel-match/release.json", [this](const httplib::Request& q, httplib::Response& r) {
            Handler handler;
            {
                std::lock_guard lock(mutex);
                requests.push_back({q.method, "release", q.target, q.body, q.get_header_value("Authorization"),
                                    q.has_header("Content-Type")});
                handler = handlers["release"];
            }
            // The handler receives an empty SeenRequest here; what was actually sent is found
            // through Requests("release").
            const CannedReply reply = handler ? handler({}) : CannedReply{404, ""};
            r.status = reply.status;
            r.set_content(reply.body, "application/json");
        });
        // Comes last, so every path is registered before the first connection can arrive.
        server.Start();
    }

    // Replaces any earlier handler for the route from the next request on, so a test can change
    // the reply midway.
    void On(const std::string& route, Handler handler) {
        std::lock_guard lock(mutex);
        handlers[route] = std::move(handler);
    }
    void On(const std::string& route, CannedReply reply) {
        // Takes no lock itself, because the overload it calls does.
        On(route, [reply](const SeenRequest&) { return reply; });
    }
    // Returns a copy, since the log may grow while the test reads it.
    std::vector<SeenRequest> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::vector<SeenRequest> Requests(const std::string& route) {
        std::vector<SeenRequest> out;
        for (auto& r : Requests()) {
            if (r.route == route) out.push_back(r);
        }
        return out;
    }
    std::string Base() const { return server.Base(); }

private:
    LoopbackHttpsServer server;
    std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::vector<SeenRequest> requests;
};

// Stands in for the shell's connection dialog: remembers the last failure and its retry.
class RecordingDialog : public Data::INetworkFailureHandler {
public:
    // The retry is stored, not run, so the test decides when to call it. Each status is kept, but
    // only the newest retry.
    void NetworkFailure(const std::string& status, std::function<void()> retry) override {
        shown.push_back(status);
        lastRetry = std::move(retry);
    }
    std::vector<std::string> shown;
    std::function<void()> lastRetry;
};

// A complete profile as the server sends it.
inline std::string ProfileJson(const std::string& name, int diamonds, int lives = 5, int level = 1,
                               const std::string& extra = "") {
    // The name goes in unescaped, so it must hold no quote or backslash. The extra text follows
    // the last member directly and needs its own leading comma, as in ,"x":1.
    return "{\"username\":\"" + name + "\",\"role\":\"player\",\"daily\":\"\",\"id\":7,\"diamonds\":" +
           std::to_string(diamonds) + ",\"lives\":" + std::to_string(lives) + ",\"level\":" + std::to_string(level) +
           ",\"wins\":3,\"stars\":2,\"streak\":1,\"renovations\":0,\"chests\":0,\"active\":0,\"nextLife\":0" + extra +
           "}";
}

inline std::string ProfileReply(const std::string& name, int diamonds, int lives = 5, int level = 1) {
    return "{\"ok\":true,\"profile\":" + ProfileJson(name, diamonds, lives, level) + "}";
}

class AccountFixture : public LedgerFixture {
protected:
    // Runs once per suite, so its tests share one authority. The folder comes first because the
    // authority's path lies inside it.
    static void SetUpTestSuite() {
        folder = new TempDir();
        authority = new TestAuthority(folder->Path() / "ca");
    }
    static void TearDownTestSuite() {
        delete authority;
        delete folder;
        // The pointers are shared by every suite derived from this fixture; clearing them leaves
        // nothing dangling between suites.
        authority = nullptr;
        folder = nullptr;
    }

    // The base runs first and the server must exist before its address can be published.
    void SetUp() override {
        LedgerFixture::SetUp();
        server = std::make_unique<FakeAccountServer>(*authority);
        UseServer(server->Base());
        credentials = std::make_shared<Platform::CredentialStore>(dir / "credentials.json", false);
        Platform::CredentialStore::SetCurrent(credentials);
        dialog = std::make_shared<RecordingDialog>();
        Data::NetworkFailure::Register(dialog);
        // Empty scenes let the engine enter these names without building any game content.
        engine.RegisterScene("MainScene", [](Platform::Scene&) {});
        engine.RegisterScene("LevelScene", [](Platform::Scene&) {});
    }

    // Clears the process-wide registrations, so the next test does not inherit this one's objects.
    void TearDown() override {
        Data::NetworkFailure::Register({});
        Platform::CredentialStore::SetCurrent(nullptr);
        Data::ServerSettings::SetCurrent(nullptr);
        LedgerFixture::TearDown();
    }

    // Publishes a fresh settings object, naming the test authority's file alongside the address.
    void UseServer(const std::string& address) {
        auto settings = std::make_shared<Data::ServerSettings>();
        settings->address = address;
        settings->authorityFile = authority->caFile;
        Data::ServerSettings::SetCurrent(settings);
    }

    // Starts the engine with the client as the application does.
    std::shared_ptr<Data::AccountClient> Boot() {
        // The hook has to be added before the engine boots, or the client would not be started
        // with it.
        engine.AddStartupHook([](Platform::Engine& e) { Data::AccountClient::Boot(e); });
        engine.Boot("MainScene");
        return Data::AccountClient::Current();
    }

    // Steps frames (sleeping a little between them, so the network moves) until `done` or the limit.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // The condition is tested before the clock, so one already true costs no step and one met
        // by the last step still counts. Each step advances 1/60 s of game time but sleeps at
        // least 2 ms, so the default 10 s allows at most about 5000 steps, or 83 s of game time. A
        // timeout only returns false; the caller must check it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Returns true at once when nothing is in progress, so start the action first.
    bool Settle(double seconds = 10.0) {
        return StepUntil([] { return !Data::AccountClient::Busy(); }, seconds);
    }

    // Signs in through the server's "auth/login" with the given profile reply.
    std::shared_ptr<Data::AccountClient> SignedIn(const std::string& name = "Ayse", int diamonds = 300) {
        // Boots the engine itself, so a test calls this instead of Boot. The reply is set before
        // Authenticate sends anything; the default name yields the token tok-Ayse.
        auto client = Boot();
        server->On("auth/login", CannedReply{200, "{\"ok\":true,\"token\":\"tok-" + name + "\",\"profile\":" +
                                                      ProfileJson(name, diamonds) + "}"});
        client->Authenticate(name, "correct horse", false, {});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(Settle());
        EXPECT_TRUE(Data::AccountClient::LoggedIn());
        return client;
    }

    static inline TempDir* folder = nullptr;
    static inline TestAuthority* authority = nullptr;
    std::unique_ptr<FakeAccountServer> server;
    std::shared_ptr<Platform::CredentialStore> credentials;
    std::shared_ptr<RecordingDialog> dialog;
};

}  // namespace Match3::Testing
