// Names of the transfer outcomes, for the log.
#include "Platform/Net/HttpRequest.h"

namespace Match3::Platform::Net {

// Returns string literals, so the pointer stays valid for the whole run and the caller frees
// nothing. The switch has no default case; a value matching none of its cases drops out of it and
// yields "unknown".
const char* TransportName(HttpTransport transport) {
    switch (transport) {
        case HttpTransport::Pending: return "pending";
        case HttpTransport::Ok: return "ok";
        case HttpTransport::InvalidRequest: return "invalid request";
        case HttpTransport::ConnectFailed: return "connection failed";
        case HttpTransport::TlsFailed: return "TLS failed";
        case HttpTransport::TimedOut: return "timed out";
        case HttpTransport::TooLarge: return "reply too large";
        case HttpTransport::Failed: return "transfer failed";
        case HttpTransport::Cancelled: return "cancelled";
    }
    return "unknown";
}

}  // namespace Match3::Platform::Net
