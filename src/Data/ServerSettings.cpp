// The server settings: packaged file first, then the environment.
#include "Data/ServerSettings.h"

#include <cstdlib>

#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Net/Url.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"

namespace Match3::Data {

namespace {

// Builds the server address and authority file in layers, later ones winning: built-in defaults,
// the packaged file, then the environment. Load returns a fresh value without storing it. Current
// keeps the first result in one process-wide slot, which SetCurrent can fill beforehand or replace
// later.
std::shared_ptr<ServerSettings>& Slot() {
    static std::shared_ptr<ServerSettings> slot;
    return slot;
}

// An unset variable and an empty one both read as empty, so neither overrides the file.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

struct FileSection {
    std::string address;
    std::string authorityFile;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"address", &FileSection::address},
                               std::pair{"authorityFile", &FileSection::authorityFile});
    }
};

struct FileSettings {
    // Optional, so that Load can pass over a file without a `server` object.
    std::optional<FileSection> server;
    static constexpr auto Fields() { return std::make_tuple(std::pair{"server", &FileSettings::server}); }
};

std::string WithoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

std::string ServerSettings::Host() const {
    const auto parts = Platform::Net::ParseAbsoluteUrl(address);
    return parts ? parts->host : std::string();
}

ServerSettings ServerSettings::Load() {
    ServerSettings settings;
    const auto& resources = Platform::ResourceStore::Current();
    if (const auto text = resources.LoadText("settings")) {
        std::string error;
        if (const auto file = Platform::JsonMapper::FromJson<FileSettings>(*text, error)) {
            if (file->server) {
                // Each field is taken on its own: a file that names just one of them leaves the
                // other at its default.
                if (!file->server->address.empty()) settings.address = file->server->address;
                if (!file->server->authorityFile.empty()) {
                    // A relative authority file lies beside the packaged resources.
                    const std::filesystem::path authority(file->server->authorityFile);
                    settings.authorityFile = authority.is_absolute() ? authority : resources.Root() / authority;
                }
            }
        } else {
            Platform::Log::Warning("[ServerSettings] settings.json is not readable (" + error +
                                   "); the default server is used.");
        }
    }
    if (const std::string address = Variable("MENDREL_SERVER_URL"); !address.empty()) settings.address = address;
    if (const std::string authority = Variable("MENDREL_SERVER_AUTHORITY"); !authority.empty()) {
        // Unlike the file's entry, a relative path is not joined to the resource root here, so it
        // resolves against the working directory.
        settings.authorityFile = authority;
    }
    // This has to come before the comparison with DefaultAddress, which has no trailing slash.
    // ReleaseClient also appends a path that begins with one.
    settings.address = WithoutTrailingSlash(settings.address);
    if (settings.authorityFile.empty() && settings.address == DefaultAddress) {
        // The local server keeps its authority in the game's data folder (see ./run).
        std::error_code ignored;
        const auto local = Platform::PreferenceStore::DefaultFile().parent_path() / "server" / "ca.pem";
        // With the error code passed in, a failed lookup reads as false instead of throwing.
        if (std::filesystem::is_regular_file(local, ignored)) settings.authorityFile = local;
    }
    return settings;
}

const ServerSettings& ServerSettings::Current() {
    auto& slot = Slot();
    // Later changes to the file or the environment are not seen while the slot is filled.
    if (!slot) slot = std::make_shared<ServerSettings>(Load());
    return *slot;
}

// Null empties the slot, so the next Current loads again. A reference taken from Current lasts
// only as long as its object is held, so fetch it anew after this call.
void ServerSettings::SetCurrent(std::shared_ptr<ServerSettings> settings) { Slot() = std::move(settings); }

}  // namespace Match3::Data
