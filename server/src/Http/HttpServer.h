// The server's HTTPS front: TLS set-up (a local authority unless a certificate is given), limits on
// bodies, headers and time, JSON for every error, the request log (no tokens, passwords or
// Authorization headers: only method, path, route, status and time) and the ready line.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "Http/ServerContext.h"

namespace Match3::Server {

class HttpServer {
public:
    explicit HttpServer(ServerConfig config);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Migrates the database, binds the port (0: any free one) and returns the port bound.
    // Throws std::runtime_error when the database, the certificate or the port is unusable.
    int Bind();
    // Serves until Stop(); logs the ready line first.
    void Run();
    void Stop();

    // For routes added by other modules before Bind().
    httplib::Server& http() { return *_http; }
    ServerContext& context() { return _context; }
    int port() const { return _port; }
    std::string BaseUrl() const;
    // The authority file clients trust; empty when a certificate was given or the server speaks plain HTTP.
    const std::string& caFile() const { return _caFile; }

private:
    void Configure();
    void Maintain();

    ServerContext _context;
    std::unique_ptr<httplib::Server> _http;
    std::string _caFile;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _maintenance;
};

}  // namespace Match3::Server
