// The server's HTTPS front: TLS set-up (a local authority unless a certificate is given), the accept
// loop with its connection caps, limits on bodies, headers and time, JSON for every error, the request
// log (no tokens, passwords or Authorization headers: only method, path, route, status and time) and
// the ready line. Sockets are served asynchronously on a few I/O threads; the route handlers run on the
// worker pool, so a slow or idle client holds no worker.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "Http/Connection.h"
#include "Http/Router.h"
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
    bool running() const { return _running; }

    // For routes added by other modules before Bind().
    Router& http() { return _router; }
    ServerContext& context() { return _context; }
    int port() const { return _port; }
    std::string BaseUrl() const;
    // The authority file clients trust; empty when a certificate was given or the server speaks plain HTTP.
    const std::string& caFile() const { return _caFile; }

private:
    void Configure();
    void Maintain();
    void Accept();
    void Admit(boost::asio::ip::tcp::socket socket);
    void Handle(const Request& req, Response& res);

    ServerContext _context;
    Router _router;
    std::unique_ptr<boost::asio::ssl::context> _tls;
    std::string _caFile;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<bool> _running{false};
    std::thread _maintenance;

    boost::asio::io_context _io;
    boost::asio::ip::tcp::acceptor _acceptor{_io};
    boost::asio::steady_timer _acceptRetry{_io};
    std::unique_ptr<boost::asio::thread_pool> _workers;
    std::shared_ptr<ConnectionServices> _services;
};

}  // namespace Match3::Server
