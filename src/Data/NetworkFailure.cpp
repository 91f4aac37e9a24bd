// The registered connection-failure handler.
#include "Data/NetworkFailure.h"

#include <utility>

namespace Match3::Data {

namespace {

// Keeps one process-wide weak reference to the handler, which Register fills and Report turns into
// a call.
std::weak_ptr<INetworkFailureHandler>& Registered() {
    static std::weak_ptr<INetworkFailureHandler> handler;
    return handler;
}

}  // namespace

void NetworkFailure::Register(std::weak_ptr<INetworkFailureHandler> handler) { Registered() = std::move(handler); }

bool NetworkFailure::Report(const std::string& status, std::function<void()> retry) {
    // The locked pointer keeps the handler alive until its call has returned.
    auto handler = Registered().lock();
    if (!handler) return false;
    handler->NetworkFailure(status, std::move(retry));
    return true;
}

}  // namespace Match3::Data
