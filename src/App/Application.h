// Process set-up shared by the game binary: stores, log file, seeds, the engine with its scenes and hooks.
#pragma once

#include <memory>

#include "App/CommandLine.h"

namespace Match3::Platform {
class Engine;
class InstanceLock;
}  // namespace Match3::Platform

namespace Match3::App {

// Takes the data folder's lock, points the preference and resource stores at their files and seeds
// the random streams. The lock is the caller's to hold while the game runs; Platform::AlreadyRunningError
// when another process holds the folder (nothing in it is touched then).
std::unique_ptr<Platform::InstanceLock> InitialiseProcess(const CommandLine& options);
// Registers the scenes (with the level scene's settings from the command line) and the start-up hooks
// on a new engine.
void InstallGame(Platform::Engine& engine, const CommandLine& options = {});
// Runs the game as the command line says; returns the process exit code.
int RunGame(const CommandLine& options);

}  // namespace Match3::App
