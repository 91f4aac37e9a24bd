// The connection-failure handler that forwards to the live shell.
#include "UI/ShellConnectionDialog.h"

#include <functional>
#include <memory>
#include <string>

#include "Data/NetworkFailure.h"
#include "UI/ShellLink.h"

namespace Match3::UI {

namespace {

// Passes each reported network failure to whichever shell is alive at that moment. The shell is
// looked up per call, so one handler serves every scene; without a shell the report ends here and
// the retry is not run.
class ToLiveShell final : public Data::INetworkFailureHandler {
public:
    void NetworkFailure(const std::string& status, std::function<void()> retry) override {
        if (const auto shell = ShellLink::Current()) shell->NetworkFailure(status, std::move(retry));
    }
};

}  // namespace

void ShellConnectionDialog::Install() {
    // The static is created on the first call and holds the handler for the rest of the process,
    // so repeated calls register the same object.
    static const auto handler = std::make_shared<ToLiveShell>();
    Data::NetworkFailure::Register(handler);
}

}  // namespace Match3::UI
