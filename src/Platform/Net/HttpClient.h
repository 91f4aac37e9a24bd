// HTTPS requests without threads or blocking calls: each request is added to one transfer set that
// Pump() advances as far as it can without waiting; the engine pumps it once a frame on the main
// thread. The caller holds the returned call and reads it when Done(); dropping the last reference to
// an unfinished call cancels its transfer. Certificates are always verified.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/HttpRequest.h"

namespace Match3::Platform::Net {

class HttpCall {
public:
    bool Done() const { return _response.transport != HttpTransport::Pending; }
    // The outcome; transport Pending until Done().
    const HttpResponse& Response() const { return _response; }

private:
    friend class HttpClient;
    HttpResponse _response;
};

class HttpClient {
public:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Unfinished calls end as Cancelled.
    ~HttpClient();

    // Starts the exchange on the next Pump. A request that cannot be set up completes at once
    // with InvalidRequest.
    std::shared_ptr<HttpCall> Send(HttpRequest request);

    // Moves every running exchange on without waiting for the network, and completes those that ended.
    void Pump();
    // Exchanges not yet completed.
    std::size_t Running() const { return _transfers.size(); }

private:
    struct Transfer;
    // A call completed at once with InvalidRequest and `why` (shared by the desktop and browser halves).
    static std::shared_ptr<HttpCall> RefusedCall(const std::string& why);
    void Finish(Transfer& transfer, int curlCode);
    void Remove(std::size_t index);

    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace Match3::Platform::Net
