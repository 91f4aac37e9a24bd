// The start-up hooks: the presentation root's scene-loaded hook (the account and release clients'
// persistent objects join here when they exist).
#include "App/StartupHooks.h"

#include "Platform/Engine/Engine.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/MendrelPresentation.h"

namespace Match3::App {

void InstallStartupHooks(Platform::Engine& engine) {
    engine.AddStartupHook([](Platform::Engine& booted) {
        // Board input asks the interface whether a press lies on a button, in every scene.
        UI::CanvasPointerTargets::Install(booted);
        UI::MendrelPresentation::Boot(booted);
    });
}

}  // namespace Match3::App
