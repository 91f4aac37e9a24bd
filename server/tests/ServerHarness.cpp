// Test harness of the server.
#include "ServerHarness.h"

#include "Game/LevelBook.h"
#include "Support/WinningMoves.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "Accounts/Tokens.h"
#include "Storage/Schema.h"

namespace Match3::Server::Testing {

namespace fs = std::filesystem;

// GoogleTest accepts only letters, digits and underscores in these suffixes, and they must differ
// between the parameters.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "mendrel-server-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so _path can be set only after it
    // succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must not let an
    // exception out.
    fs::remove_all(_path, ignored);
}

std::string TestDatabase::PostgresUrl() {
    const char* url = std::getenv("MENDREL_TEST_PG_URL");
    return url ? url : "";
}

// SQLite needs only a path inside the test's folder. For PostgreSQL a new database is created
// through the admin URL, so tests sharing a cluster do not share tables. Without that URL _name
// stays empty and the destructor has nothing to drop.
TestDatabase::TestDatabase(Backend backend, const fs::path& dir) : _backend(backend) {
    if (backend == Backend::Sqlite) {
        _target = (dir / "test.db").string();
        return;
    }
    _adminUrl = PostgresUrl();
    if (_adminUrl.empty()) return;
    _name = "mt_" + Tokens::RandomHex(8);
    auto admin = OpenConnection(DbTarget::Parse(_adminUrl));
    // An identifier cannot be a bound parameter, so the name is joined into the text; the letters
    // in front of the hex digits make it valid without quotes.
    admin->Script("CREATE DATABASE " + _name);
    // A URL without a query gets "?dbname=mt_...", while one that already ends in "?host=/tmp"
    // gets "&dbname=mt_...".
    _target = _adminUrl + (_adminUrl.find('?') == std::string::npos ? "?" : "&") + "dbname=" + _name;
}

TestDatabase::~TestDatabase() {
    if (_backend != Backend::Postgres || _name.empty()) return;
    try {
        auto admin = OpenConnection(DbTarget::Parse(_adminUrl));
        // PostgreSQL will not drop the database a session is connected to, hence the admin
        // connection. FORCE ends sessions still open on it, which would otherwise make the drop
        // fail.
        admin->Script("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot drop " << _name << ": " << e.what();
    }
}

std::unique_ptr<DbConnection> TestDatabase::Connect() const { return OpenConnection(DbTarget::Parse(_target)); }

Client::Client(int port, const std::string& caFile) : _client("127.0.0.1", port) {
    _client.set_ca_cert_path(caFile.c_str());
    _client.enable_server_certificate_verification(true);
    _client.set_connection_timeout(5, 0);
    _client.set_read_timeout(20, 0);
}

// A missing reply is recorded as a test failure but does not stop the test: the caller goes on
// with a default Reply.
Reply Client::Send(const std::string& method, const std::string& path, const std::string& body,
                   const httplib::Headers& headers) {
    auto reply = TrySend(method, path, body, headers);
    if (!reply) {
        ADD_FAILURE() << method << " " << path << ": no reply";
        return Reply{};
    }
    return *reply;
}

// Returns nullopt only when no HTTP reply came at all, without failing the test. Any reply that
// did come, whatever its status, is also checked against the conventions all API answers share. A
// method other than GET, POST or PUT is sent as DELETE.
std::optional<Reply> Client::TrySend(const std::string& method, const std::string& path, const std::string& body,
                                     const httplib::Headers& headers) {
    httplib::Result result = method == "GET"    ? _client.Get(path.c_str(), headers)
                             : method == "POST" ? _client.Post(path.c_str(), headers, body, "application/json")
                             : method == "PUT"  ? _client.Put(path.c_str(), headers, body, "application/json")
                                                : _client.Delete(path.c_str(), headers, body, "application/json");
    Reply reply;
    if (!result) return std::nullopt;
    reply.status = result->status;
    reply.headers = result->headers;
    // With exceptions turned off, a body that is not JSON becomes a discarded value, which is not
    // an object, so the check below reports it with the text received.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    const bool json = reply.body.is_object() &&
                      result->get_header_value("Content-Type") == "application/json; charset=utf-8";
    EXPECT_TRUE(json) << method << " " << path << " " << reply.status << ": body is not a JSON object: " << result->body;
    EXPECT_EQ(result->get_header_value("Cache-Control"), "no-store") << path;
    if (reply.status < 300) {
        EXPECT_FALSE(reply.body.contains("error")) << path << " 2xx with an error: " << result->body;
    } else {
        EXPECT_FALSE(reply.Error().empty()) << path << " " << reply.status << " without an error text";
    }
    return reply;
}

namespace {
httplib::Headers Bearer(const std::string& token) {
    // No token means no Authorization header at all, not an empty one.
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}
std::string ApiPath(const std::string& route) {
    // Encoding keeps characters such as & in a route inside the parameter's value instead of
    // starting a new parameter.
    return "/mendrel-match/api/index.php?route=" + httplib::detail::encode_query_param(route);
}
}  // namespace

Reply Client::Get(const std::string& route, const std::string& token) {
    return Send("GET", ApiPath(route), "", Bearer(token));
}

Reply Client::Post(const std::string& route, const nlohmann::json& body, const std::string& token) {
    return Send("POST", ApiPath(route), body.dump(), Bearer(token));
}

// The body goes out exactly as given, so a test can send text that Post, which serializes a JSON
// value, could not produce.
Reply Client::PostRaw(const std::string& route, const std::string& body, const std::string& token) {
    return Send("POST", ApiPath(route), body, Bearer(token));
}

Reply Client::Raw(const std::string& method, const std::string& path, const std::string& body,
                  const httplib::Headers& extra) {
    return Send(method, path, body, extra);
}

std::string Client::Register(const std::string& name, const std::string& password) {
    const Reply reply = Post("auth/register", {{"username", name}, {"password", password}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.body.value("token", std::string());
}

Reply Client::Action(const std::string& token, const std::string& action, const std::string& sku,
                     const std::string& id) {
    return Post("action", {{"action", action}, {"sku", sku}, {"id", id}}, token);
}

// For requests that may lose their server halfway: unlike Action, a lost connection comes back as
// nullopt. The caller supplies the id, so it can repeat the same action under the same id.
std::optional<Reply> Client::TryAction(const std::string& token, const std::string& action, const std::string& sku,
                                      const std::string& id) {
    const nlohmann::json body = {{"action", action}, {"sku", sku}, {"id", id}};
    return TrySend("POST", ApiPath("action"), body.dump(), Bearer(token));
}

OpenedAttempt StartAttempt(Client& client, const std::string& token) {
    const Reply reply = client.Action(token, "start", "", NewId());
    if (reply.status != 200) return {};
    // The seed travels as a decimal string and is read as an unsigned integer, so it never passes
    // through a floating-point number.
    return {std::stoull(reply.body.value("seed", std::string("0"))), reply.body.value("level", 0)};
}

Reply SendWin(Client& client, const std::string& token, const std::string& moves, const std::string& id) {
    return client.Post("action", {{"action", "win"}, {"sku", ""}, {"id", id}, {"moves", moves}}, token);
}

// Opens an attempt, works out winning moves from the level and seed the server gave, and submits
// them. The streak goes into that calculation.
Reply PlayGenuineWin(Client& client, const std::string& token, int streak, int* continues) {
    const OpenedAttempt opened = StartAttempt(client, token);
    const Grid::LevelData* level = LevelBook::Find(opened.level);
    if (level == nullptr) throw std::runtime_error("start opened no level");
    const auto win = Match3::Testing::WinningMoves(*level, opened.seed, streak);
    // Each continue the solution relies on is bought before the win is sent, every purchase with
    // an id of its own.
    for (int i = 0; i < win.continues; ++i) client.Action(token, "buy", "moves5", NewId());
    if (continues != nullptr) *continues = win.continues;
    return SendWin(client, token, win.moves);
}

// Writes the account straight into the database, without a server. The stored password text is not
// a hash, so callers use the account through the returned token.
std::string SeedAccount(const std::string& database, const std::string& username, int diamonds) {
    auto db = OpenConnection(DbTarget::Parse(database));
    // The database may still be empty, so the tables have to exist before the account is created.
    Schema::Migrate(*db);
    // Real time, as a ServerProcess is given no TestClock.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto id = AccountRepository::Create(*db, username, "not a hash", now);
    if (!id) throw std::runtime_error("cannot seed " + username);
    db->Execute("UPDATE accounts SET diamonds = $2 WHERE id = $1", {*id, std::int64_t{diamonds}});
    return Tokens::Issue(*db, *id, now);
}

std::string NewId() { return Tokens::RandomHex(16); }

ThrottleLimits RunningServer::Lenient() {
    ThrottleLimits limits;
    limits.registrationsPerAddress = 100000;
    limits.failuresPerAddress = 100000;
    limits.signInsPerAccount = 100000;
    limits.requestsPerSecond = 0;
    return limits;
}

// Binding happens in the constructor, so _port is known before the caller can ask for it; only the
// serving loop runs on the thread.
RunningServer::RunningServer(const fs::path& dataDir, const std::string& database, std::shared_ptr<TestClock> clock,
                             ThrottleLimits limits, const std::function<void(ServerConfig&)>& adjust) {
    ServerConfig config;
    config.dataDir = dataDir;
    config.port = 0;
    config.database = database;
    config.clock = std::move(clock);
    config.limits = limits;
    config.threads = 48;
    // Runs after the defaults are set and before the server is built, so it can override any of
    // them.
    if (adjust) adjust(config);
    _server = std::make_unique<HttpServer>(config);
    _port = _server->Bind();
    _thread = std::thread([this] { _server->Run(); });
}

RunningServer::~RunningServer() {
    // A stop that came before the listening loop started would be lost: wait for the loop first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _server->Stop();
    // Destroying a std::thread that is still joinable would end the program, and the loop uses
    // _server, so it must finish before the members go.
    _thread.join();
}

// Starts the real server binary and returns once its log names the port it listens on. Port 0 lets
// the system choose, so several processes can run side by side.
ServerProcess::ServerProcess(const fs::path& dataDir, const std::string& database, long fileSizeLimit,
                             int rateLimit) {
    // A client writing to a server that was just killed gets an error, not a signal that ends the test.
    signal(SIGPIPE, SIG_IGN);
    fs::create_directories(dataDir);
    // The random part keeps apart the logs of servers that share one data folder.
    _logFile = dataDir / ("server-" + Tokens::RandomHex(4) + ".log");
    const std::vector<std::string> args = {MENDREL_SERVER_BINARY, "--data-dir", dataDir.string(), "--port", "0",
                                           "--db", database, "--rate-limit", std::to_string(rateLimit)};
    _pid = fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
        const int log = open(_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The server's standard error becomes the log file, which is where the parent looks for
        // the ready line.
        dup2(log, 2);
        if (fileSizeLimit > 0) {
            // The default action (end the process) unless the server itself ignores the signal.
            signal(SIGXFSZ, SIG_DFL);
            // Resource limits survive execv, so this one binds the server and not the test
            // process.
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered output copied
        // from the parent, and the parent sees the child end in its waiting loop.
        _exit(127);
    }
    const std::regex ready(R"(Ready: https://127\.0\.0\.1:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string text = Log();
        if (std::regex_search(text, match, ready)) {
            _port = std::stoi(match[1]);
            return;
        }
        int status = 0;
        // WNOHANG makes this a check rather than a wait, so a server that dies early is reported
        // at once instead of after 30 s. The child is now reaped, and its number may be reused, so
        // _pid is cleared.
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            throw std::runtime_error("server exited before it was ready: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A constructor that throws gets no destructor call, so the child must be ended here.
    Kill();
    throw std::runtime_error("server not ready in 30 s: " + Log());
}

ServerProcess::~ServerProcess() { Kill(); }

// SIGKILL cannot be caught, so the server ends without any shutdown work of its own. waitpid then
// reaps it, and clearing _pid makes a second call, such as the destructor's, do nothing.
void ServerProcess::Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
}

std::string ServerProcess::Log() const {
    std::ifstream in(_logFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the account, lets `change` edit it in memory, then saves it. A missing account fails the
// test, but ASSERT_TRUE returns only from this function, so the caller carries on.
void Store(DbConnection& db, const std::string& username, const std::function<void(Account&)>& change) {
    auto account = AccountRepository::FindByName(db, username);
    ASSERT_TRUE(account) << username;
    change(*account);
    AccountRepository::Save(db, *account);
}

Account Read(DbConnection& db, const std::string& username) {
    auto account = AccountRepository::FindByName(db, username);
    // ASSERT macros work only in functions returning void, so a missing account is thrown here
    // instead.
    if (!account) throw std::runtime_error("no account " + username);
    return *account;
}

}  // namespace Match3::Server::Testing
