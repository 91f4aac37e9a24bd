// A loopback HTTPS stand-in for the game's account API: replies come from a function per route,
// every request is recorded; a dialog that records connection failures; profile texts as the server
// sends them.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Support/LoopbackHttps.h"

namespace Match3::Testing {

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
            Handler handler;
            {
                std::lock_guard lock(mutex);
                requests.push_back(seen);
                const auto found = handlers.find(seen.route);
                if (found != handlers.end()) handler = found->second;
            }
            const CannedReply reply = handler ? handler(seen) : CannedReply{404, "{\"error\":\"Bilinmeyen istek.\"}"};
            r.status = reply.status;
            r.set_content(reply.body, "application/json; charset=utf-8");
        };
        server.Server().Get("/mendrel-match/api/index.php", serve);
        server.Server().Post("/mendrel-match/api/index.php", serve);
        server.Server().Get("/mendrel-match/release.json", [this](const httplib::Request& q, httplib::Response& r) {
            Handler handler;
            {
                std::lock_guard lock(mutex);
                requests.push_back({q.method, "release", q.target, q.body, q.get_header_value("Authorization"),
                                    q.has_header("Content-Type")});
                handler = handlers["release"];
            }
            const CannedReply reply = handler ? handler({}) : CannedReply{404, ""};
            r.status = reply.status;
            r.set_content(reply.body, "application/json");
        });
        server.Start();
    }

    // The server's threads read the handlers and requests: they stop before those members go.
    ~FakeAccountServer() { server.Stop(); }
    FakeAccountServer(const FakeAccountServer&) = delete;
    FakeAccountServer& operator=(const FakeAccountServer&) = delete;

    void On(const std::string& route, Handler handler) {
        std::lock_guard lock(mutex);
        handlers[route] = std::move(handler);
    }
    void On(const std::string& route, CannedReply reply) {
        On(route, [reply](const SeenRequest&) { return reply; });
    }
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

// A complete profile as the server sends it.
inline std::string ProfileJson(const std::string& name, int diamonds, int lives = 5, int level = 1,
                               const std::string& extra = "") {
    return "{\"username\":\"" + name + "\",\"role\":\"player\",\"daily\":\"\",\"id\":7,\"diamonds\":" +
           std::to_string(diamonds) + ",\"lives\":" + std::to_string(lives) + ",\"level\":" + std::to_string(level) +
           ",\"wins\":3,\"stars\":2,\"streak\":1,\"renovations\":0,\"chests\":0,\"active\":0,\"nextLife\":0" + extra +
           "}";
}

inline std::string ProfileReply(const std::string& name, int diamonds, int lives = 5, int level = 1) {
    return "{\"ok\":true,\"profile\":" + ProfileJson(name, diamonds, lives, level) + "}";
}

}  // namespace Match3::Testing
