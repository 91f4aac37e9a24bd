// The mendrel-server binary: its log keeps no secrets, add-admin takes the password from standard
// input, publish-release checks what the game checks, and bad flags are refused.
#include <cstdio>

#include "ServerHarness.h"
#include "Tls/LocalAuthority.h"

namespace Match3::Server::Testing {
namespace {

// Runs the server binary through the shell with `input` on standard input; returns the exit code.
int RunBinary(const std::string& arguments, const std::string& input = "") {
    // The shell splits `arguments`, so one string can carry several flags. `input` is a
    // single-quoted word and must hold no single quote; printf '%s' passes it on unchanged,
    // newline included.
    const std::string command = "printf '%s' '" + input + "' | " MENDREL_SERVER_BINARY " " + arguments + " >/dev/null 2>&1";
    // The status of a pipeline is that of its last command, so this is the server binary's result
    // and not printf's.
    const int status = std::system(command.c_str());
    // -1 equals none of the codes the tests expect, so a shell that did not exit normally fails
    // the check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLineTest, TheLogNamesRequestsButNoSecret) {
    TempDir dir;
    const auto data = dir.path() / "data";
    // The authority is made in the data directory before the server starts there, so that the
    // client can verify the server's certificate.
    const std::string ca = LocalAuthority::Ensure(data).caFile.string();
    ServerProcess server(data, (dir.path() / "log.db").string());
    Client client(server.port(), ca);
    const std::string password = "gizli parola 123";
    const std::string token = client.Register("Deniz42", password);
    const std::string second = client.Post("auth/login", {{"username", "Deniz42"}, {"password", password}}).body["token"];
    // The failed sign-in produces the 401 line looked for below, and a wrong password must stay
    // out of the log like a right one.
    client.Post("auth/login", {{"username", "Deniz42"}, {"password", "yanlis parola 9"}});
    client.Get("me", token);
    client.Post("logout", nlohmann::json::object(), second);
    // %0A decodes to a newline and %20 to a space: written out undecorated, this path would begin
    // a log line of its own.
    client.Raw("GET", "/mendrel-match/%0A[MendrelServer]%20Ready:%20forged");
    // Gives the line of the last request time to reach the log before it is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string log = server.Log();
    EXPECT_EQ(log.find("\n[MendrelServer] Ready: forged"), std::string::npos) << "a request forged a log line";
    // These two lines must be present; without them the searches for secrets would also succeed on
    // an empty log.
    EXPECT_NE(log.find("Ready: https://127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("route=auth/login 401"), std::string::npos) << log;
    // "Bearer" and "Authorization" catch a logged request header even if the token in it were cut
    // short.
    for (const std::string& secret : {password, std::string("yanlis parola 9"), token, second, std::string("Bearer"),
                                      std::string("Authorization")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds " << secret;
    }
}

TEST(CommandLineTest, AddAdminReadsThePasswordFromStandardInput) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const std::string db = (dir.path() / "admin.db").string();
    const std::string where = "--data-dir " + data.string() + " --db " + db;
    EXPECT_EQ(RunBinary("add-admin Yonetici " + where, "short\n"), 2);
    // The newline ends the input and is not part of the password: the sign-in below succeeds
    // without it. The short password before must be refused with exit code 2.
    EXPECT_EQ(RunBinary("add-admin Yonetici " + where, "uzun bir parola\n"), 0);

    const std::string ca = LocalAuthority::Ensure(data).caFile.string();
    ServerProcess server(data, db);
    Client client(server.port(), ca);
    // The account was added as "Yonetici"; signing in ignores the case of the name.
    const Reply login = client.Post("auth/login", {{"username", "yonetici"}, {"password", "uzun bir parola"}});
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.Profile()["role"], "admin");
    // An existing player is promoted, with the new password; what was signed in with the old one ends.
    const std::string old = client.Register("Oyuncu1");
    server.Kill();
    {
        // The inner scope closes this connection before add-admin opens the same database. The row
        // plays an admin session of Oyuncu1, which the promotion has to delete.
        auto connection = OpenConnection(DbTarget::Parse(db));
        connection->Execute("INSERT INTO admin_sessions (hash, account_id, csrf, created_at, expires_at) "
                            "SELECT 'x', id, 'y', 0, 9999999999 FROM accounts WHERE username = 'Oyuncu1'");
    }
    EXPECT_EQ(RunBinary("add-admin Oyuncu1 " + where, "yeni bir parola\n"), 0);
    ServerProcess again(data, db);
    Client second(again.port(), ca);
    EXPECT_EQ(second.Post("auth/login", {{"username", "Oyuncu1"}, {"password", "yeni bir parola"}}).Profile()["role"], "admin");
    // The token from before the promotion must be dead although the account still exists.
    EXPECT_EQ(second.Get("me", old).status, 401);
    auto connection = OpenConnection(DbTarget::Parse(db));
    EXPECT_EQ(connection->QueryOne("SELECT COUNT(*) FROM admin_sessions")->Int(0), 0);
}

TEST(CommandLineTest, PublishReleaseChecksTheManifestAsTheGameDoes) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const std::string db = (dir.path() / "release.db").string();
    const std::string where = " --data-dir " + data.string() + " --db " + db + " --public-host 127.0.0.1";
    EXPECT_EQ(RunBinary("publish-release --version 2 --apk-url https://127.0.0.1/mendrel-match/releases/a.apk" + where), 2);
    EXPECT_EQ(RunBinary("publish-release --version 1.4 --apk-url http://127.0.0.1/mendrel-match/releases/a.apk" + where), 2);
    EXPECT_EQ(RunBinary("publish-release --version 1.4 --apk-url https://127.0.0.1:8443/mendrel-match/releases/m-1.4.apk "
                        "--notes Yeni --version-code 14" + where),
              0);
    const std::string ca = LocalAuthority::Ensure(data).caFile.string();
    ServerProcess server(data, db);
    // The manifest is read without a token. It must hold the accepted release and nothing from the
    // two refused calls.
    const Reply manifest = Client(server.port(), ca).Raw("GET", "/mendrel-match/release.json?t=1");
    EXPECT_EQ(manifest.body["version"], "1.4");
    // A number in JSON, not the text given on the command line.
    EXPECT_EQ(manifest.body["versionCode"], 14);
    EXPECT_EQ(manifest.body["notes"], "Yeni");
}

TEST(CommandLineTest, BadFlagsAndPlainHttpOffLoopbackAreRefused) {
    TempDir dir;
    const std::string where = " --data-dir " + dir.path().string();
    // Exit code 2 is for arguments that are refused as such, like a port above 65535; 1 is for
    // flags that are each known but with which the server does not start.
    EXPECT_EQ(RunBinary("--port 70000" + where), 2);
    EXPECT_EQ(RunBinary("--frobnicate 1" + where), 2);
    EXPECT_EQ(RunBinary("teleport" + where), 2);
    // Port 0 lets the system choose a free port, so a port in use cannot be the reason for the
    // exit.
    EXPECT_EQ(RunBinary("--plain-http --listen 0.0.0.0 --port 0" + where), 1);
    EXPECT_EQ(RunBinary("--cert only.pem --port 0" + where), 1);
    EXPECT_EQ(RunBinary("--help"), 0);
}

TEST(CommandLineTest, PlainHttpIsForLoopbackTests) {
    TempDir dir;
    ServerConfig config;
    config.dataDir = dir.path();
    config.port = 0;
    config.plainHttp = true;
    HttpServer server(config);
    // With port 0 the real port is known only from what Bind returns.
    const int port = server.Bind();
    // Run blocks until Stop, so it gets its own thread, and the loop below waits until it is
    // serving.
    std::thread serving([&] { server.Run(); });
    while (!server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    httplib::Client plain("127.0.0.1", port);
    const auto reply = plain.Get("/mendrel-match/release.json?t=1");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // Without TLS no certificate authority is created in the data directory.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ca.pem"));
    server.Stop();
    // A std::thread destroyed while still joinable ends the process, so Stop must come first and
    // the join after it.
    serving.join();

    config.listen = "0.0.0.0";
    // The constructor itself throws, so an open address is refused before anything is bound.
    EXPECT_THROW(HttpServer{config}, std::runtime_error);
}

}  // namespace
}  // namespace Match3::Server::Testing
