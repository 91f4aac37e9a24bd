// Behind Debian's nginx with upstream keep-alive (the setting that lets one client's bytes reach the
// connection another client's request goes over next): a request smuggled in a body never runs, and
// every client gets its own reply. Skipped when nginx is not installed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "RawConnection.h"
#include "ServerFixture.h"

namespace Match3::Server::Testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* NginxBinary = "/usr/sbin/nginx";

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// nginx in the foreground in a folder of its own, proxying loopback HTTP to the server's HTTPS.
class Nginx {
public:
    Nginx(const std::filesystem::path& dir, int upstreamPort, const std::string& caFile) : _dir(dir), _port(FreePort()) {
        std::filesystem::create_directories(dir);
        const std::string d = dir.string();
        std::ofstream(dir / "nginx.conf")
            << "daemon off;\nmaster_process off;\npid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
            << "events { worker_connections 64; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
            << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
            << "  scgi_temp_path " << d << "/scgi;\n"
            << "  upstream mendrel { server 127.0.0.1:" << upstreamPort << "; keepalive 4; }\n"
            << "  server {\n    listen 127.0.0.1:" << _port << ";\n    location / {\n"
            << "      proxy_pass https://mendrel;\n      proxy_http_version 1.1;\n"
            << "      proxy_set_header Connection \"\";\n      proxy_ssl_session_reuse on;\n"
            << "      proxy_ssl_trusted_certificate " << caFile << ";\n      proxy_ssl_verify on;\n"
            << "      proxy_ssl_name localhost;\n    }\n  }\n}\n";
        _pid = fork();
        if (_pid == 0) {
            execl(NginxBinary, NginxBinary, "-p", d.c_str(), "-c", (d + "/nginx.conf").c_str(), "-e",
                  (d + "/error.log").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (RawConnection(_port, "").ok()) return;
            std::this_thread::sleep_for(20ms);
        }
        _port = 0;
    }
    ~Nginx() {
        if (_pid <= 0) return;
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    int port() const { return _port; }
    std::string Log() const {
        std::ifstream in(_dir / "error.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path _dir;
    int _port;
    int _pid = -1;
};

// One request to nginx on a connection of its own; the reply's status and JSON body.
std::pair<int, nlohmann::json> Ask(int port, const std::string& request) {
    RawConnection raw(port, "");
    raw.Send(request);
    const std::string reply = raw.ReadUntilClosed(5s);
    const auto statuses = Statuses(reply);
    const auto body = reply.find("\r\n\r\n");
    return {statuses.empty() ? 0 : statuses.front(),
            nlohmann::json::parse(body == std::string::npos ? "" : reply.substr(body + 4), nullptr, false)};
}

std::string ApiRequest(const std::string& method, const std::string& route, const std::string& token,
                       const std::string& body = "", bool closing = true) {
    std::string request = method + " /mendrel-match/api/index.php?route=" + route + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    if (!body.empty()) request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (closing) request += "Connection: close\r\n";
    return request + "\r\n" + body;
}

using NginxTest = ServerTest;

TEST_P(NginxTest, UpstreamKeepAliveCarriesNoSmuggledRequest) {
    if (access(NginxBinary, X_OK) != 0) GTEST_SKIP() << "nginx is not installed";
    const std::string attacker = client->Register("Saldirgan1");
    client->Register("Kurban1");
    Nginx nginx(dir.path() / "nginx", server->port(), server->caFile());
    ASSERT_NE(nginx.port(), 0) << "nginx did not start";
    const std::string login = R"({"username":"Kurban1","password":"correct horse"})";
    for (int trial = 0; trial < 10; ++trial) {
        // The body of the attacker's GET is a request of its own: a purchase and a profile read,
        // which a lax server would run and whose reply it would give the next client.
        const std::string id = NewId();
        const std::string buy = R"({"action":"buy","sku":"rocket","id":")" + id + "\"}";
        const std::string hidden = ApiRequest("POST", "action", attacker, buy, false) + ApiRequest("GET", "me", attacker, "", false);
        const std::string front = "GET /mendrel-match/api/index.php?route=me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                  attacker + "\r\nContent-Length: " + std::to_string(hidden.size()) + "\r\nConnection: close\r\n\r\n" + hidden;
        EXPECT_EQ(Ask(nginx.port(), front).first, 400) << trial << nginx.Log();

        const auto [status, reply] = Ask(nginx.port(), ApiRequest("POST", "auth/login", "", login));
        ASSERT_EQ(status, 200) << trial << " " << reply.dump();
        EXPECT_EQ(reply["profile"]["username"], "Kurban1") << trial;
        const std::string token = reply.value("token", std::string());
        const auto [meStatus, me] = Ask(nginx.port(), ApiRequest("GET", "me", token));
        EXPECT_EQ(meStatus, 200);
        EXPECT_EQ(me["profile"]["username"], "Kurban1") << trial;
        // The attacker's own next request gets the attacker's reply, not the victim's sign-in.
        const auto [mine, own] = Ask(nginx.port(), ApiRequest("GET", "me", attacker));
        EXPECT_EQ(own["profile"]["username"], "Saldirgan1") << trial;
        EXPECT_FALSE(own.contains("token"));
        EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM actions WHERE action_id = $1", {id})->Int(0), 0) << trial;
    }
    EXPECT_EQ(Read(*db, "Saldirgan1").inventory.rocket, 0);
}

MENDREL_BACKENDS(NginxTest);

}  // namespace
}  // namespace Match3::Server::Testing
