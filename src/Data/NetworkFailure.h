// How a failed account request reaches the shell's connection dialog: the shell registers itself as
// the handler; the account client reports through here, so the data layer needs no interface code.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/WeakSlot.h"

namespace Match3::Data {

class INetworkFailureHandler {
public:
    virtual ~INetworkFailureHandler() = default;
    // Shows `status` with a retry that re-sends the same request (for actions, with the same id).
    virtual void NetworkFailure(const std::string& status, std::function<void()> retry) = 0;
};

// Register comes from the slot: it replaces any earlier handler, and a destroyed shell reads as none.
class NetworkFailure : public Core::WeakSlot<INetworkFailureHandler> {
public:
    // False when no handler is alive (the failure then only shows in the client's status).
    static bool Report(const std::string& status, std::function<void()> retry);
};

}  // namespace Match3::Data
