// The game's own web server (mendrel-server) run by a test: its own data folder, authority and
// database, a free loopback port, stopped with the test.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Match3::Testing {

class LocalServer {
public:
    // Starts `mendrel-server serve` on `dataDir` and waits until it is ready. `port` 0 picks a free one.
    explicit LocalServer(std::filesystem::path dataDir, int port = 0);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // "https://127.0.0.1:PORT".
    const std::string& Address() const { return address; }
    int Port() const { return port; }
    std::filesystem::path Authority() const { return dataDir / "ca.pem"; }
    const std::filesystem::path& DataDir() const { return dataDir; }
    // Stops the process (SIGTERM) and waits for it.
    void Stop();

    // Runs another verb of the server on the same data folder; its exit code.
    static int RunVerb(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                       const std::string& input = "");

private:
    std::filesystem::path dataDir;
    std::string address;
    int port = 0;
    pid_t pid = -1;
};

}  // namespace Match3::Testing
