// The tool's verbs and its entry point, callable in-process (tests) as well as from main().
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Tools/ToolArguments.h"

namespace Match3::Tools {

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitBadInput = 2;

// Parses the arguments, runs the verb, returns the exit code. Results go to `out`; messages and the
// engine's warnings and errors (its info lines too with --verbose) go to `err`.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Throw std::invalid_argument for bad input (a level, a move), std::runtime_error for a failed run.
void RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);
void RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);
void RunShots(const ShotsOptions& options, std::ostream& out, std::ostream& err);
void RunPreview(const PreviewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Match3::Tools
