// The proxy's forwarding and its faults.
#include "Support/FaultProxy.h"

#include <utility>

namespace Match3::Testing {

// Forwards each request to the upstream server through a client of its own, records it, then
// delivers, loses, garbles or holds the reply. The mode and upstream are copied under _mutex
// first, so the network call runs without the lock and tests can change settings meanwhile. A held
// reply waits on _released until Release opens the gate or the destructor sets _stopping, then
// reads the mode again. The routes are registered before the server starts.
FaultProxy::FaultProxy(const TestAuthority& own, std::string upstream, std::filesystem::path upstreamAuthority)
    : _upstream(std::move(upstream)), _upstreamAuthority(std::move(upstreamAuthority)), _server(own) {
    const auto forward = [this](const httplib::Request& request, httplib::Response& reply) {
        Mode mode;
        std::string target;
        std::filesystem::path trusted;
        {
            std::lock_guard lock(_mutex);
            mode = _mode;
            target = _upstream;
            trusted = _upstreamAuthority;
        }
        if (mode == Mode::Cut) {
            reply.status = 502;
            return;
        }
        // "https://HOST:PORT"
        const std::size_t host = target.find("://") + 3;
        const std::size_t colon = target.rfind(':');
        httplib::SSLClient client(target.substr(host, colon - host), std::stoi(target.substr(colon + 1)));
        client.set_ca_cert_path(trusted.c_str());
        client.enable_server_certificate_verification(true);
        client.set_read_timeout(15, 0);
        httplib::Headers headers;
        for (const char* name : {"Authorization"}) {
            if (request.has_header(name)) headers.emplace(name, request.get_header_value(name));
        }
        const std::string type = request.has_header("Content-Type") ? request.get_header_value("Content-Type")
                                                                    : std::string("application/json");
        auto result = request.method == "POST" ? client.Post(request.target.c_str(), headers, request.body, type.c_str())
                                               : client.Get(request.target.c_str(), headers);
        {
            std::lock_guard lock(_mutex);
            // A cut request has returned before this point, so it is never listed.
            _forwarded.push_back({request.get_param_value("route"), request.body, request.has_header("Authorization")});
        }
        if (!result) {
            reply.status = 502;
            return;
        }
        if (mode == Mode::Hold) {
            std::unique_lock lock(_mutex);
            ++_holding;
            // Waiting gives up _mutex, which lets SetMode, Release and Holding run while replies
            // are held.
            _released.wait(lock, [this] { return _open || _stopping; });
            --_holding;
            // A held reply meets the fault set while it was held.
            mode = _mode;
        }
        switch (mode) {
            case Mode::Drop:
                reply.status = 502;
                return;
            case Mode::Garble: {
                std::string body = result->body;
                // Bytes 0, 3, 6 and so on change while the length and status stay. An opening '{'
                // (0x7B) becomes '!' (0x21), so a JSON object no longer parses.
                for (std::size_t i = 0; i < body.size(); i += 3) body[i] = static_cast<char>(body[i] ^ 0x5A);
                reply.status = result->status;
                reply.set_content(body, "application/json");
                return;
            }
            // Pass ends here, and so does a released reply whose mode is still Hold: it is
            // delivered unchanged.
            default:
                reply.status = result->status;
                reply.set_content(result->body, result->get_header_value("Content-Type").c_str());
                return;
        }
    };
    _server.Server().Get("/mendrel-match/api/index.php", forward);
    _server.Server().Post("/mendrel-match/api/index.php", forward);
    _server.Start();
}

FaultProxy::~FaultProxy() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so that a handler between its check and its sleep cannot miss the
        // wake-up. Held handlers are let go before the server is stopped.
        _stopping = true;
    }
    _released.notify_all();
    _server.Stop();
}

void FaultProxy::SetMode(Mode mode) {
    std::lock_guard lock(_mutex);
    _mode = mode;
    // Every call closes the gate, even with the same mode. To give held replies a new fault, set
    // the mode first and then call Release.
    _open = false;
}

void FaultProxy::Release() {
    {
        std::lock_guard lock(_mutex);
        _open = true;
    }
    _released.notify_all();
}

void FaultProxy::SetUpstream(std::string upstream, std::filesystem::path upstreamAuthority) {
    std::lock_guard lock(_mutex);
    _upstream = std::move(upstream);
    _upstreamAuthority = std::move(upstreamAuthority);
}

std::vector<FaultProxy::Seen> FaultProxy::Forwarded() const {
    std::lock_guard lock(_mutex);
    return _forwarded;
}

int FaultProxy::Holding() const {
    std::lock_guard lock(_mutex);
    return _holding;
}

}  // namespace Match3::Testing
