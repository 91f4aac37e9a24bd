// Command verbs.
#include "Cli/Commands.h"

#include <csignal>
#include <regex>
#include <iostream>
#include <thread>

#include <pthread.h>

#include "Accounts/AdminSessions.h"
#include "Accounts/Passwords.h"
#include "Accounts/Tokens.h"
#include "Game/Account.h"
#include "Http/HttpServer.h"
#include "Log.h"
#include "Storage/Schema.h"

namespace Match3::Server {

namespace {

// A connection ready for a command verb: the schema migrated first.
std::unique_ptr<DbConnection> OpenMigrated(const Options& options) {
    // Runs the command verbs, each returning the process exit code. Serve blocks until the server
    // stops and gives the stop signals to a thread of its own. AddAdmin and PublishRelease are
    // one-off jobs: they create the data directory, open a migrated connection through this
    // helper, make their change and report on standard output or standard error. The migration
    // comes before any query, so a verb also works on a database whose schema is behind.
    auto db = OpenConnection(DbTarget::Parse(options.server.DatabaseText()));
    Schema::Migrate(*db);
    return db;
}

}  // namespace

int Serve(const Options& options) {
    // SIGINT and SIGTERM are taken by one waiting thread, so no handler runs inside a request.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit the signal mask, so this must come before the server and the waiter
    // exist. A thread started earlier could take SIGTERM with its default action and end the
    // process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed raises SIGPIPE, which by default ends the
    // process; ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    std::filesystem::create_directories(options.server.dataDir);
    HttpServer server(options.server);
    server.Bind();
    // The lambda holds the server by reference, so the thread has to be joined before the server
    // goes out of scope.
    std::thread waiter([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        Log::Line("Stopping.");
        server.Stop();
    });
    server.Run();
    // The server stopped for another reason than a signal: wake the waiter so it ends.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}

int AddAdmin(const Options& options, std::istream& input) {
    std::string password;
    std::getline(input, password);
    // getline strips only the line feed, so input with CRLF endings would leave a carriage return
    // inside the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    std::size_t codePoints = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes: C3 A9 counts as one.
    for (unsigned char c : password) codePoints += (c & 0xC0) != 0x80;
    if (codePoints < 10 || codePoints > 128) {
        std::cerr << "error: the password (read from standard input) needs 10 to 128 characters\n";
        return 2;
    }
    std::filesystem::create_directories(options.server.dataDir);
    auto db = OpenMigrated(options);
    PasswordHasher hasher(1, std::chrono::hours(1));
    const auto hash = hasher.Hash(password);
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    std::int64_t id = 0;
    // The lookup goes through NameKey, so Ada finds the account ada and changes it instead of
    // creating a second one.
    if (const auto existing = AccountRepository::FindCredentials(*db, options.adminName)) {
        id = existing->id;
        // A new password ends everything signed in with the old one.
        Transaction transaction(*db);
        AccountRepository::SetPasswordHash(*db, id, *hash);
        Tokens::RevokeAll(*db, id);
        AdminSessions::CloseAll(*db, id);
        transaction.Commit();
    } else {
        // Only a new name is checked against the pattern; an existing account is accepted as
        // found.
        static const std::regex pattern("^[A-Za-z0-9]{3,20}$");
        if (!std::regex_match(options.adminName, pattern)) {
            std::cerr << "error: a name has 3 to 20 letters or digits\n";
            return 2;
        }
        // Empty when another process inserted the same name key after the lookup above.
        const auto created = AccountRepository::Create(*db, options.adminName, *hash, now);
        if (!created) {
            std::cerr << "error: the name was taken meanwhile\n";
            return 1;
        }
        id = *created;
    }
    // Needed on both paths, as Create inserts the role "player".
    AccountRepository::SetRole(*db, id, "admin");
    db->Execute("INSERT INTO audit (at, actor_id, account_id, what, detail) VALUES ($1, NULL, $2, 'add-admin', '')",
                {now, id});
    std::cout << options.adminName << " is an admin.\n";
    return 0;
}

int PublishRelease(const Options& options) {
    std::filesystem::create_directories(options.server.dataDir);
    auto db = OpenMigrated(options);
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    try {
        ReleaseStore::Publish(*db, options.release, options.server.PublicHost(), 0, now);
    } catch (const std::invalid_argument& e) {
        // A release refused as invalid ends with code 2, like refused input in AddAdmin; other
        // exceptions pass on to the caller.
        std::cerr << "error: " << e.what() << "\n";
        return 2;
    }
    std::cout << "Published " << options.release.version << ".\n";
    return 0;
}

}  // namespace Match3::Server
