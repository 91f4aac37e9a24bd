// The game's packaged settings (Resources/settings.json): one JSON object of named values, read once
// from the resource store. A missing or broken file logs one warning and every value takes its default.
#pragma once

#include <optional>
#include <string>

namespace Match3::Data {

class GameSettings {
public:
    GameSettings() = delete;

    static constexpr const char* ResourcePath = "settings";
    // The chat link for buying diamonds: its address (ending in "/") and the seller's number.
    static constexpr const char* ChatAddressKey = "chat_address";
    static constexpr const char* ChatSellerKey = "chat_seller";
    // The game's web server (HTTPS), for the pages opened in the browser such as the admin page.
    static constexpr const char* ServerAddressKey = "server_address";

    // The string under `key`; nothing when the file, the key or a string value is missing.
    static std::optional<std::string> Text(const std::string& key);
    // Forgets what was read, so the next call reads the current resource store again.
    static void Reload();
};

}  // namespace Match3::Data
