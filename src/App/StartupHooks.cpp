// The start-up hooks: the account and release clients' persistent objects, then the presentation
// root's scene-loaded hook.
#include "App/StartupHooks.h"

#include "Data/AccountClient.h"
#include "Data/ReleaseClient.h"
#include "Platform/Engine/Engine.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/MendrelPresentation.h"
#include "UI/ShellConnectionDialog.h"

namespace Match3::App {

void InstallStartupHooks(Platform::Engine& engine) {
    engine.AddStartupHook([](Platform::Engine& booted) {
        // Unanswered account requests open the live shell's connection dialog.
        UI::ShellConnectionDialog::Install();
        Data::AccountClient::Boot(booted);
#if !defined(__EMSCRIPTEN__)
        // The browser is always served the newest build: it has no release to look for.
        Data::ReleaseClient::Boot(booted);
#endif
        // Board input asks the interface whether a press lies on a button, in every scene.
        UI::CanvasPointerTargets::Install(booted);
        UI::MendrelPresentation::Boot(booted);
    });
}

}  // namespace Match3::App
