// The start-up hooks: the account and release clients' persistent objects, then the presentation
// root's scene-loaded hook.
#include "App/StartupHooks.h"

#include <functional>
#include <memory>
#include <string>

#include "Data/AccountClient.h"
#include "Data/NetworkFailure.h"
#include "Data/ReleaseClient.h"
#include "Platform/Engine/Engine.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/MendrelPresentation.h"
#include "UI/ShellLink.h"

namespace Match3::App {

namespace {

// The account client reports unanswered requests to whichever shell is alive.
class ShellConnectionDialog final : public Data::INetworkFailureHandler {
public:
    void NetworkFailure(const std::string& status, std::function<void()> retry) override {
        if (const auto shell = UI::ShellLink::Current()) shell->NetworkFailure(status, std::move(retry));
    }
};

}  // namespace

void InstallStartupHooks(Platform::Engine& engine) {
    engine.AddStartupHook([](Platform::Engine& booted) {
        static const auto dialog = std::make_shared<ShellConnectionDialog>();
        Data::NetworkFailure::Register(dialog);
        Data::AccountClient::Boot(booted);
        Data::ReleaseClient::Boot(booted);
        // Board input asks the interface whether a press lies on a button, in every scene.
        UI::CanvasPointerTargets::Install(booted);
        UI::MendrelPresentation::Boot(booted);
    });
}

}  // namespace Match3::App
