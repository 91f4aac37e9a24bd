// A fault-injecting HTTPS proxy on loopback in front of the real server: a request is passed on as
// sent and its reply delivered, lost (the server acted, the game gets a 502 without a body), held
// until the test releases it, or garbled; or the request itself is cut off before the server sees it.
// The test sets the fault for the requests that follow.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Support/LoopbackHttps.h"

namespace Match3::Testing {

class FaultProxy {
public:
    enum class Mode { Pass, Drop, Hold, Garble, Cut };
    struct Seen {
        std::string route;
        std::string body;
        bool authorized = false;  // it carried an "Authorization" header
    };

    // Serves with `own`'s certificate and forwards to `upstream` ("https://127.0.0.1:PORT"), whose
    // certificate `upstreamAuthority` signed.
    FaultProxy(const TestAuthority& own, std::string upstream, std::filesystem::path upstreamAuthority);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // What happens to the replies of the requests that arrive from now on.
    void SetMode(Mode mode);
    // Lets every held reply go on its way, meeting the mode set by then (and the ones held later,
    // until the mode changes).
    void Release();
    // The requests that reached the server so far, in order.
    std::vector<Seen> Forwarded() const;
    // Forwards to another server from now on (one started on another database, say).
    void SetUpstream(std::string upstream, std::filesystem::path upstreamAuthority);
    // Requests passed on whose reply is held now.
    int Holding() const;

    std::string Base() const { return _server.Base(); }

private:
    std::string _upstream;
    std::filesystem::path _upstreamAuthority;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    Mode _mode = Mode::Pass;
    bool _open = false;
    bool _stopping = false;
    int _holding = 0;
    std::vector<Seen> _forwarded;
    LoopbackHttpsServer _server;
};

}  // namespace Match3::Testing
