// Entry point of the game binary.
#include <SDL.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/CommandLine.h"
#include "Platform/Diagnostics/Errors.h"
#include "Platform/System/ProcessSignals.h"

int main(int argc, char** argv) {
    Match3::Platform::ProcessSignals::Install();
    Match3::App::CommandLine options;
    try {
        options = Match3::App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "mendrel-match: " << error.what() << "\n" << Match3::App::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << Match3::App::Usage();
        return 0;
    }
    try {
        const int code = Match3::App::RunGame(options);
        // Stopped by a signal: the game has shut down and saved; the process ends as the signal says.
        Match3::Platform::ProcessSignals::FinishStop();
        return code;
    } catch (const std::invalid_argument& error) {
        // Bad input given on the command line (an input script, a scene name), like a bad option.
        std::cerr << "mendrel-match: " << error.what() << "\n";
        return 2;
    } catch (const Match3::Platform::AlreadyRunningError& error) {
        // Said on the terminal and, for a player who started it from a desktop, in a window.
        std::cerr << "mendrel-match: " << error.what() << "\n";
        if (!options.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Mendrel Match", error.what(), nullptr);
        return 2;
    } catch (const Match3::Platform::NoDisplayError& error) {
        // Nothing to show the game on is a matter of how it was started, like a bad option.
        std::cerr << "mendrel-match: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "mendrel-match: " << error.what() << "\n";
        return 1;
    }
}
