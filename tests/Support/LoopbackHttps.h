// HTTPS on loopback for tests: a throwaway certificate authority with a certificate for localhost
// and 127.0.0.1, and a small server on a free port whose routes each test writes itself.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace Match3::Testing {

// A certificate authority and one server certificate signed by it, made with the openssl tool.
class TestAuthority {
public:
    // Writes ca.pem, server.pem and server.key into `folder` (created if missing).
    explicit TestAuthority(const std::filesystem::path& folder, const std::string& name = "Mendrel Test Authority");

    std::filesystem::path caFile;
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

class LoopbackHttpsServer {
public:
    explicit LoopbackHttpsServer(const TestAuthority& authority);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    // Routes are added before Start.
    httplib::SSLServer& Server() { return *_server; }
    // Binds a free port on 127.0.0.1 and serves on a thread of its own until destroyed.
    void Start();
    void Stop();
    int Port() const { return _port; }
    // "https://127.0.0.1:PORT".
    std::string Base() const;

private:
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port = 0;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int UnusedLoopbackPort();

}  // namespace Match3::Testing
