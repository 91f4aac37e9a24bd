// mendrel-tool: replays and simulates levels headless (see `mendrel-tool --help`).
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/ProcessSignals.h"
#include "Tools/Commands.h"

int main(int argc, char** argv) {
    Match3::Platform::ProcessSignals::Install();
    // The tool routes the log itself (see RunTool); the log's own stderr copy would duplicate it.
    Match3::Platform::Log::SetEchoToStderr(false);
    Match3::Platform::ResourceStore::SetCurrent(
        std::make_shared<Match3::Platform::ResourceStore>(Match3::Platform::ResourceStore::DefaultRoot()));
    const int code = Match3::Tools::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    std::cout.flush();
    SDL_Quit();
    // A stopped run has cleaned up (its private level folder is gone); it ends as the signal says.
    Match3::Platform::ProcessSignals::FinishStop();
    return code;
}
