// What one HTTP exchange asks for and what it ended with.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Match3::Platform::Net {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    // An https:// address; any other scheme is refused before anything is sent.
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent byte for byte as the body of a POST; ignored for a GET.
    std::string body;
    // The whole exchange, from resolving the host to the last byte of the reply.
    double timeoutSeconds = 30.0;
    // A reply body longer than this ends the exchange as TooLarge.
    std::size_t maxReplyBytes = 1u << 20;
    // A certificate authority trusted in addition to the system's (e.g. a local server's own);
    // empty: the system's authorities only.
    std::filesystem::path extraAuthority;
};

// How the transfer itself went, independently of the HTTP status.
enum class HttpTransport {
    Pending,       // still running
    Ok,            // a complete reply arrived (any status)
    InvalidRequest,  // not an https:// address, or the request could not be set up
    ConnectFailed,   // the host could not be resolved or reached
    TlsFailed,       // the handshake failed or the certificate did not verify
    TimedOut,
    TooLarge,
    Failed,          // any other transfer error (connection reset, malformed reply, ...)
    Cancelled,       // the client was shut down while the exchange ran
};

struct HttpResponse {
    HttpTransport transport = HttpTransport::Pending;
    // The HTTP status of the reply; 0 when none arrived.
    int status = 0;
    std::string body;
    // The transfer layer's own description of a failure (English, for the log).
    std::string error;

    bool TransferOk() const { return transport == HttpTransport::Ok; }
    // A complete reply with a 2xx status.
    bool Succeeded() const { return TransferOk() && status >= 200 && status < 300; }
};

const char* TransportName(HttpTransport transport);

}  // namespace Match3::Platform::Net
