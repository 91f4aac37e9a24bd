// Entry point of the game binary.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/CommandLine.h"
#include "Platform/Diagnostics/Errors.h"

int main(int argc, char** argv) {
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
        return Match3::App::RunGame(options);
    } catch (const Match3::Platform::NoDisplayError& error) {
        // Nothing to show the game on is a matter of how it was started, like a bad option.
        std::cerr << "mendrel-match: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "mendrel-match: " << error.what() << "\n";
        return 1;
    }
}
