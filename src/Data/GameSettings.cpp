// Reading and caching Resources/settings.json.
#include "Data/GameSettings.h"

#include <nlohmann/json.hpp>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/ResourceStore.h"

namespace Match3::Data {
namespace {

// Reads the settings resource on the first lookup and keeps the parsed object in static state for
// later ones. Text() goes through Values(), which loads at most once until Reload() resets the
// state.
struct Loaded {
    bool read = false;
    nlohmann::json values = nlohmann::json::object();
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

const nlohmann::json& Values() {
    Loaded& state = State();
    if (state.read) return state.values;
    // Set before the attempt, so a missing or broken file is also remembered and later lookups
    // neither read nor warn again.
    state.read = true;
    const auto text = Platform::ResourceStore::Current().LoadText(GameSettings::ResourcePath);
    if (!text) {
        Platform::Log::Warning("[GameSettings] No settings file; defaults apply.");
        return state.values;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Platform::Log::Warning("[GameSettings] The settings file is not a JSON object; defaults apply.");
        return state.values;
    }
    state.values = std::move(parsed);
    return state.values;
}

}  // namespace

std::optional<std::string> GameSettings::Text(const std::string& key) {
    const nlohmann::json& values = Values();
    const auto found = values.find(key);
    if (found == values.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

void GameSettings::Reload() { State() = Loaded{}; }

}  // namespace Match3::Data
