// mendrel-server-load: how many account actions per second the server applies with 1, 8 and 64
// concurrent HTTPS clients on loopback, with p50/p99 latency, and how many sign-ins per second
// Argon2id allows. The server runs in this process on 127.0.0.1 on a free port, with a local
// authority the clients verify; every run is bounded in time and in requests.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "Accounts/Tokens.h"
#include "Cli/Options.h"
#include "Game/Account.h"
#include "Http/HttpServer.h"

namespace {

using namespace Match3::Server;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Settings {
    std::string database;  // empty: a SQLite file in a temporary folder
    std::vector<int> clients = {1, 8, 64};
    int seconds = 5;
    long maxRequests = 200000;
    int signIns = 64;
    int signInClients = 8;
    int connections = 0;  // database connections of the server; 0: its default
};

// Shared by registration and SignIns, so the sign-ins present the password their accounts were
// made with.
const char* const Password = "load test password";

std::string Usage() {
    return "usage: mendrel-server-load [--db FILE|postgresql://...] [--clients 1,8,64] [--seconds 5]\n"
           "                           [--max-requests 200000] [--sign-ins 64] [--sign-in-clients 8]\n"
           "                           [--db-connections N]\n"
           "Each concurrency level runs for --seconds or until --max-requests actions, whichever ends first.\n";
}

Settings Parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") throw std::invalid_argument("");
        if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--db") s.database = value;
        else if (option == "--seconds") s.seconds = Options::Number(option, value, 1, 60);
        else if (option == "--max-requests") s.maxRequests = Options::Number(option, value, 1, 2000000);
        else if (option == "--sign-ins") s.signIns = Options::Number(option, value, 0, 2000);
        else if (option == "--sign-in-clients") s.signInClients = Options::Number(option, value, 1, 64);
        else if (option == "--db-connections") s.connections = Options::Number(option, value, 1, 256);
        else if (option == "--clients") {
            s.clients.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');) s.clients.push_back(Options::Number(option, item, 1, 256));
            if (s.clients.empty()) throw std::invalid_argument("--clients needs at least one number");
        } else {
            throw std::invalid_argument("unknown option: " + option);
        }
    }
    return s;
}

// One HTTPS connection that verifies the server against its own authority. The load threads each
// build their own, so no connection is shared between threads.
class Client {
public:
    Client(int port, const std::string& caFile) : _http("127.0.0.1", port) {
        _http.set_ca_cert_path(caFile.c_str());
        _http.enable_server_certificate_verification(true);
        // Keeps the connection open between requests, so the TLS handshake is paid on the first
        // request and not on each one.
        _http.set_keep_alive(true);
        // As the game's own HTTP client does; without it, a request split over two writes waits for a delayed ACK.
        _http.set_tcp_nodelay(true);
        _http.set_connection_timeout(5, 0);
        _http.set_read_timeout(30, 0);
    }
    // The status, or 0 when no reply came.
    int Post(const std::string& route, const nlohmann::json& body, const std::string& token, nlohmann::json* reply = nullptr) {
        httplib::Headers headers;
        // Registration and sign-in pass an empty token and so send no Authorization header.
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        const auto result = _http.Post(("/mendrel-match/api/index.php?route=" + route).c_str(), headers, body.dump(),
                                       "application/json");
        if (!result) return 0;
        // With exceptions off, a body that is not JSON becomes a discarded value instead of
        // throwing out of the client's thread.
        if (reply) *reply = nlohmann::json::parse(result->body, nullptr, false);
        return result->status;
    }

private:
    httplib::SSLClient _http;
};

// What one client thread measured. Latencies are kept for replies with status 200; anything else,
// including no reply, just adds to the failures.
struct Sample {
    std::vector<double> latenciesMs;
    long failures = 0;
};

struct Figures {
    long ok = 0;
    long failures = 0;
    double seconds = 0;
    double p50 = 0;
    double p99 = 0;
};

// Merges the samples of all threads, which must have been joined before. The count of successes is
// the number of latencies, and with none of them both percentiles stay 0.
Figures Summarise(std::vector<Sample>& samples, double seconds) {
    Figures f;
    std::vector<double> all;
    for (auto& s : samples) {
        all.insert(all.end(), s.latenciesMs.begin(), s.latenciesMs.end());
        f.failures += s.failures;
    }
    f.ok = static_cast<long>(all.size());
    f.seconds = seconds;
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        // Picks a measured value without interpolating. With 10 samples, p50 reads index 5, the
        // sixth smallest, and p99 reads index 9 (9.9 cut down), the largest. The min keeps the
        // index inside the vector.
        const auto at = [&](double q) { return all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))]; };
        f.p50 = at(0.50);
        f.p99 = at(0.99);
    }
    return f;
}

// The server's listening loop on its own thread, stopped and joined however the run ends.
class Serving {
public:
    explicit Serving(HttpServer& server) : _server(server), _thread([&server] { server.Run(); }) {}
    ~Serving() {
        // A stop before the loop started would be lost: wait for the loop first.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!_server.running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _server.Stop();
        _thread.join();
    }
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;

private:
    HttpServer& _server;
    std::thread _thread;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
double Millis(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Each client plays its own account: four rounds of start and win, then a refill of lives, over and
// over, with a fresh id per action. The wins bring no moves, so the server refuses them after recording
// the attempt's verdict, and the next start settles the attempt as a loss; the refill (the accounts
// hold diamonds enough) gives back the lives those losses took.
Figures Actions(int port, const std::string& ca, const std::vector<std::string>& tokens, int clients, const Settings& s) {
    std::atomic<long> budget{s.maxRequests};
    std::vector<Sample> samples(static_cast<std::size_t>(clients));
    const auto deadline = Clock::now() + std::chrono::seconds(s.seconds);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            Client client(port, ca);
            Sample& sample = samples[static_cast<std::size_t>(c)];
            const std::string& token = tokens[static_cast<std::size_t>(c)];
            for (long n = 0; Clock::now() < deadline && budget.fetch_sub(1) > 0; ++n) {
                const long step = n % 9;
                const bool win = step % 2 == 1;
                const nlohmann::json body = {{"action", step == 8 ? "buy" : win ? "win" : "start"},
                                             {"sku", step == 8 ? "refill" : ""},
                                             {"id", Tokens::RandomHex(16)}};
                const auto sent = Clock::now();
                const int status = client.Post("action", body, token);
                // A win without moves is refused after its (empty) replay is recorded: a full answer all the same.
                if (status == 200 || (win && status == 409)) sample.latenciesMs.push_back(Millis(sent));
                else ++sample.failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    return Summarise(samples, Since(start));
}

// Shares a fixed number of sign-ins among the clients through one counter, so a fast client takes
// more of them. Each index is handed out once, and a run that reaches the deadline reports fewer
// than asked.
Figures SignIns(int port, const std::string& ca, const std::vector<std::string>& names, const Settings& s) {
    std::atomic<int> next{0};
    std::vector<Sample> samples(static_cast<std::size_t>(s.signInClients));
    const auto start = Clock::now();
    // At least 30 seconds: the default of 5 is raised to 10 and tripled, while 60 gives 180.
    const auto deadline = start + std::chrono::seconds(std::max(s.seconds, 10) * 3);
    std::vector<std::thread> threads;
    for (int c = 0; c < s.signInClients; ++c) {
        threads.emplace_back([&, c] {
            Client client(port, ca);
            Sample& sample = samples[static_cast<std::size_t>(c)];
            for (int i = next++; i < s.signIns && Clock::now() < deadline; i = next++) {
                const auto sent = Clock::now();
                const int status = client.Post(
                    "auth/login", {{"username", names[static_cast<std::size_t>(i) % names.size()]}, {"password", Password}}, "");
                if (status == 200) sample.latenciesMs.push_back(Millis(sent));
                else ++sample.failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    return Summarise(samples, Since(start));
}

void Print(const std::string& label, const Figures& f) {
    std::printf("%-28s %8ld ok %6ld failed %8.1f /s   p50 %7.2f ms   p99 %7.2f ms\n", label.c_str(), f.ok, f.failures,
                f.seconds > 0 ? static_cast<double>(f.ok) / f.seconds : 0.0, f.p50, f.p99);
    // Shows each line as soon as its run ends, even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    try {
        settings = Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        if (*e.what()) std::cerr << "error: " << e.what() << "\n";
        std::cerr << Usage();
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "mendrel-load-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::cerr << "error: cannot make a temporary folder\n";
        return 1;
    }
    const fs::path dir = pattern;
    int code = 0;
    try {
        const int most = *std::max_element(settings.clients.begin(), settings.clients.end());
        ServerConfig config;
        config.dataDir = dir / "data";
        config.listen = "127.0.0.1";
        config.port = 0;
        config.database = settings.database.empty() ? (dir / "load.db").string() : settings.database;
        config.threads = std::max(most, settings.signInClients) + 8;
        if (settings.connections > 0) config.connections = settings.connections;
        config.limits.requestsPerSecond = 0;
        config.limits.registrationsPerAddress = 1000000;
        config.limits.failuresPerAddress = 1000000;
        config.limits.signInsPerAccount = 1000000;
        fs::create_directories(config.dataDir);
        HttpServer server(config);
        const int port = server.Bind();
        const Serving serving(server);
        const std::string ca = server.caFile();

        // Accounts with names of their own, so a shared PostgreSQL database may already hold others.
        const std::string prefix = "ld" + Tokens::RandomHex(3);
        // Each level plays accounts of its own, so none starts in the middle of another level's cycle.
        int accounts = 0;
        for (const int clients : settings.clients) accounts += clients;
        std::vector<std::string> names(static_cast<std::size_t>(accounts));
        std::vector<std::string> tokens(names.size());
        std::atomic<int> next{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> registering;
        for (int t = 0; t < 4; ++t) {
            registering.emplace_back([&] {
                Client client(port, ca);
                for (int i = next++; i < accounts; i = next++) {
                    const auto index = static_cast<std::size_t>(i);
                    names[index] = prefix + std::to_string(i);
                    nlohmann::json reply;
                    const int status = client.Post("auth/register", {{"username", names[index]}, {"password", Password}}, "", &reply);
                    if (status == 200) tokens[index] = reply.value("token", "");
                    else ++refused;
                }
            });
        }
        for (auto& t : registering) t.join();
        if (refused > 0) throw std::runtime_error(std::to_string(refused.load()) + " registrations were refused");
        {
            auto db = server.context().database().Acquire();
            for (const auto& name : names)
                db->Execute("UPDATE accounts SET diamonds = 1000000000 WHERE name_key = $1", {AccountRepository::NameKey(name)});
        }

        std::printf("mendrel-server-load on %s, %d s per level, at most %ld actions per level\n",
                    DbTarget::Parse(config.database).Describe().c_str(), settings.seconds, settings.maxRequests);
        std::size_t first = 0;
        for (const int clients : settings.clients) {
            const std::vector<std::string> own(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                                               tokens.begin() + static_cast<std::ptrdiff_t>(first) + clients);
            first += static_cast<std::size_t>(clients);
            Print("actions, " + std::to_string(clients) + " client" + (clients == 1 ? "" : "s"),
                  Actions(port, ca, own, clients, settings));
        }
        if (settings.signIns > 0) {
            Print("sign-ins, " + std::to_string(settings.signInClients) + " clients", SignIns(port, ca, names, settings));
        }
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        code = 1;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return code;
}
