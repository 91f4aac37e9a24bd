// The game's own web server (mendrel-server) run as a child process for the gallery and the tests:
// its own data folder, authority and database, a free loopback port, stopped with the object.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Match3::Tools {

class LocalServer {
public:
    // Starts `binary serve` on `dataDir` and waits until it is ready (std::runtime_error when it does
    // not). `port` 0 picks a free one.
    LocalServer(std::filesystem::path binary, std::filesystem::path dataDir, int port = 0);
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
    int RunVerb(const std::vector<std::string>& args, const std::string& input = "") const;

    // $MENDREL_SERVER_BINARY, else server/mendrel-server beside the running program's folder.
    static std::filesystem::path DefaultBinary();

private:
    std::filesystem::path binary;
    std::filesystem::path dataDir;
    std::string address;
    int port = 0;
    pid_t pid = -1;
};

}  // namespace Match3::Tools
