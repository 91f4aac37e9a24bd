// mendrel-server: the game's web server and its maintenance verbs.
#include <iostream>
#include <string>
#include <vector>

#include "Cli/Commands.h"
#include "Cli/Options.h"

// Parses the command line, runs the one verb it names and turns the outcome into an exit code: 2
// for bad arguments, 1 for an exception while running, otherwise what the verb returned.
int main(int argc, char** argv) {
    using namespace Match3::Server;
    Options options;
    try {
        // argv + 1 leaves out the program name.
        options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        // Usage goes to stderr here but to stdout for Help, where it is the requested output.
        std::cerr << "error: " << e.what() << "\n" << Options::Usage();
        return 2;
    }
    try {
        switch (options.verb) {
            case Options::Verb::Help: std::cout << Options::Usage(); return 0;
            case Options::Verb::AddAdmin: return AddAdmin(options, std::cin);
            case Options::Verb::PublishRelease: return PublishRelease(options);
            case Options::Verb::Serve: return Serve(options);
        }
    } catch (const std::exception& e) {
        std::cerr << "[MendrelServer] error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
