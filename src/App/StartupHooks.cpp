// The start-up hooks: the presentation root's scene-loaded hook (the account and release clients'
// persistent objects join here when they exist).
#include "App/StartupHooks.h"

#include "Platform/Engine/Engine.h"
#include "UI/MendrelPresentation.h"

namespace Match3::App {

void InstallStartupHooks(Platform::Engine& engine) {
    engine.AddStartupHook([](Platform::Engine& booted) { UI::MendrelPresentation::Boot(booted); });
}

}  // namespace Match3::App
