// A client socket driven byte by byte, for what an HTTP client library will not send: broken framing,
// pipelined requests, and slow or silent clients. TLS over the local authority, or raw TCP.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/ssl.h>

namespace Match3::Server::Testing {

class RawConnection {
public:
    // Connects from `source` (any 127.x.y.z address) to 127.0.0.1:port; with a CA file, completes a
    // TLS handshake trusting it. ok() tells whether that worked.
    RawConnection(int port, const std::string& caFile, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool ok() const { return _fd >= 0; }
    bool Send(std::string_view bytes);
    // What arrives until the server closes the connection or `limit` passes; closed() tells which.
    std::string ReadUntilClosed(std::chrono::milliseconds limit);
    bool closed() const { return _closed; }

private:
    int _fd = -1;
    SSL_CTX* _context = nullptr;
    SSL* _ssl = nullptr;
    bool _closed = false;
};

// The HTTP statuses of the replies in `bytes`, in order (one per status line).
std::vector<int> Statuses(const std::string& bytes);

}  // namespace Match3::Server::Testing
