// Stands in for the shell's connection dialog: remembers the failures shown and the last retry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Data/NetworkFailure.h"

namespace Match3::Testing {

class RecordingDialog : public Data::INetworkFailureHandler {
public:
    void NetworkFailure(const std::string& status, std::function<void()> retry) override {
        shown.push_back(status);
        lastRetry = std::move(retry);
    }
    std::vector<std::string> shown;
    std::function<void()> lastRetry;
};

}  // namespace Match3::Testing
