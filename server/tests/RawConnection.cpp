// Raw test connections over TCP and OpenSSL.
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <vector>

namespace Match3::Server::Testing {

// Any failed step leaves _fd at -1, which is what ok() tests. The descriptor reaches _fd only
// after bind and connect have both worked, so the early returns close the local fd themselves and
// leave nothing for the destructor.
RawConnection::RawConnection(int port, const std::string& caFile, const std::string& source) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const int one = 1;
    // Without this, the kernel may hold back a small write until earlier bytes are acknowledged,
    // which would blur the timing of a test that sends a request in pieces.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The port in `from` is zero, so bind fixes only the source address and the kernel picks a
    // free port.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return;
    }
    _fd = fd;
    // Plain TCP ends here with _ssl null; Send and ReadUntilClosed choose between TLS and raw
    // calls by that pointer.
    if (caFile.empty()) return;
    _context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(_context, caFile.c_str(), nullptr);
    SSL_CTX_set_verify(_context, SSL_VERIFY_PEER, nullptr);
    _ssl = SSL_new(_context);
    SSL_set_fd(_ssl, _fd);
    if (SSL_connect(_ssl) != 1) {
        close(_fd);
        // The -1 keeps the destructor from closing the same number twice; it still frees _ssl and
        // _context.
        _fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (_ssl) SSL_free(_ssl);
    if (_context) SSL_CTX_free(_context);
    // SSL_set_fd does not hand the descriptor over to OpenSSL, so SSL_free leaves it open and it
    // is closed here.
    if (_fd >= 0) close(_fd);
}

bool RawConnection::Send(std::string_view bytes) {
    if (_fd < 0) return false;
    if (_ssl) return SSL_write(_ssl, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE that would end the test program.
        const ssize_t n = send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Bytes read before the limit passes are returned too. Once _closed is set, a later call returns
// an empty string at once.
std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds limit) {
    std::string received;
    if (_fd < 0) return received;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[16384];
    while (!_closed) {
        // Bytes OpenSSL already decrypted wait in its buffer, not on the socket.
        if (!(_ssl && SSL_pending(_ssl) > 0)) {
            // The time left is worked out anew each round, so a server that trickles bytes cannot
            // stretch the wait: with a 5 s limit and 3 s gone, poll gets about 2000 ms.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        }
        const int n = _ssl ? SSL_read(_ssl, buffer, sizeof buffer)
                           : static_cast<int>(recv(_fd, buffer, sizeof buffer, 0));
        if (n <= 0) {
            // WANT_READ means that no application data is ready yet, not that the stream ended, so
            // the loop goes back to waiting.
            if (_ssl && SSL_get_error(_ssl, n) == SSL_ERROR_WANT_READ) continue;
            _closed = true;
            break;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

// Replies sent back to back on one connection each add an entry: "HTTP/1.1 200 OK" followed later
// by "HTTP/1.1 400 Bad Request" gives {200, 400}. Text without a status line gives an empty
// vector.
std::vector<int> Statuses(const std::string& bytes) {
    static const std::regex line(R"(HTTP/1\.[01] (\d{3}) )");
    std::vector<int> statuses;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), line); it != std::sregex_iterator(); ++it)
        statuses.push_back(std::stoi((*it)[1]));
    return statuses;
}

}  // namespace Match3::Server::Testing
