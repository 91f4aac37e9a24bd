// Where the game's web server is and which extra certificate authority to trust for it: the
// "server" object of Resources/settings.json, overridden by MENDREL_SERVER_URL and
// MENDREL_SERVER_AUTHORITY. For the local default address without an authority named, the local
// server's own (server/ca.pem in the game's data folder) is trusted when it exists.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Match3::Data {

struct ServerSettings {
    // Scheme, host and optional port, no trailing slash: "https://127.0.0.1:8443".
    std::string address = DefaultAddress;
    // Empty: only the system's authorities.
    std::filesystem::path authorityFile;

    static constexpr const char* DefaultAddress = "https://127.0.0.1:8443";

    // The host part of `address` (lower case), empty when the address does not parse.
    std::string Host() const;

    // Reads the resource "settings" and the environment; a missing or broken file keeps the defaults
    // (a broken one with a warning).
    static ServerSettings Load();
    // The settings the clients use; loaded on first use unless set.
    static const ServerSettings& Current();
    static void SetCurrent(std::shared_ptr<ServerSettings> settings);
};

}  // namespace Match3::Data
