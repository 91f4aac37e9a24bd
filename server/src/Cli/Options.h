// Command-line options of mendrel-server and its verbs (serve, add-admin, publish-release).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Http/ServerContext.h"
#include "Release/ReleaseStore.h"

namespace Match3::Server {

struct Options {
    enum class Verb { Serve, AddAdmin, PublishRelease, Help };
    Verb verb = Verb::Serve;
    ServerConfig server;
    // add-admin NAME
    std::string adminName;
    // publish-release
    ReleaseInfo release;

    // Throws std::invalid_argument with a message naming the bad option.
    static Options Parse(const std::vector<std::string>& args);
    static std::string Usage();
    // `text` as a whole number from `low` to `high`; else std::invalid_argument naming `option`.
    static int Number(const std::string& option, const std::string& text, int low, int high);
    // $MENDREL_DATA_DIR/server, else $XDG_DATA_HOME/mendrel-match/server, else ~/.local/share/mendrel-match/server.
    static std::filesystem::path DefaultDataDir();
};

}  // namespace Match3::Server
