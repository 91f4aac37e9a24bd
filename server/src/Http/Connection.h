// One client connection, plain or TLS: reads requests one at a time with strict framing, runs each on
// the worker pool and answers in order. A request (headers and body, and the TLS handshake before the
// first) must arrive whole within a deadline; any framing fault is answered and the connection closed
// without reading further, so no byte of a refused request is ever parsed as another.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>

#include "Http/ConnectionTable.h"
#include "Http/Message.h"

namespace Match3::Server {

struct ConnectionLimits {
    // From the first byte of a request (or the connection's start, for the TLS handshake) to its end.
    std::chrono::milliseconds requestDeadline{10'000};
    // Waiting for the next request on a kept-alive connection.
    std::chrono::milliseconds idleTimeout{5'000};
    std::chrono::milliseconds writeTimeout{10'000};
    std::size_t maxRequests = 1000;
    std::size_t maxBodyBytes = 1024 * 1024;
    std::size_t maxTargetBytes = 8192;
    std::size_t maxFieldBytes = 8192;
};

// What every connection of one server shares; it lives as long as the last connection.
struct ConnectionServices {
    ConnectionServices(ConnectionLimits connectionLimits, std::size_t maxConnections, std::size_t perAddress)
        : limits(connectionLimits), table(maxConnections, perAddress) {}

    ConnectionLimits limits;
    ConnectionTable table;
    // Not owned; both outlive every connection of the server that set them.
    boost::asio::thread_pool* workers = nullptr;
    boost::asio::ssl::context* tls = nullptr;
    // Runs on a worker thread and never throws.
    std::function<void(const Request&, Response&)> handle;
    // The reply to a request refused before it reached a route.
    std::function<void(int status, Response&)> refuse;
    std::function<void(const Request&, const Response&)> log;
};

// Serves the accepted socket (already counted in the table under `address`) until it closes.
void StartConnection(boost::asio::ip::tcp::socket socket, std::string address,
                     std::shared_ptr<ConnectionServices> services);

}  // namespace Match3::Server
