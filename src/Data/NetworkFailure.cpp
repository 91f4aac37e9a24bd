// The registered connection-failure handler.
#include "Data/NetworkFailure.h"

#include <utility>

namespace Match3::Data {

bool NetworkFailure::Report(const std::string& status, std::function<void()> retry) {
    // The handle held here keeps the handler alive until its call returns, even if its owner drops
    // it meanwhile.
    auto handler = Current();
    if (!handler) return false;
    handler->NetworkFailure(status, std::move(retry));
    return true;
}

}  // namespace Match3::Data
