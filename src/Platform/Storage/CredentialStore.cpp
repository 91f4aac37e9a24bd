// The credential store's two places: the secret service through libsecret (when built with it and a
// session bus answers) and the fallback file, rewritten atomically with mode 0600.
#include "Platform/Storage/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/UtcClock.h"

#if defined(MENDREL_HAVE_LIBSECRET)
#include <libsecret/secret.h>
#endif

namespace Match3::Platform {
namespace fs = std::filesystem;

namespace {

// Keeps named secrets in one of three backends, chosen once in the constructor: memory, a JSON
// file or the secret service. With the service active, the file remains a second place: Set falls
// back to it when the service refuses, Get looks there when the service has no value, and Delete
// clears both. File changes read the whole map, alter it and write it back through ReadFile and
// WriteFile. One shared store is reached through Current and replaced through SetCurrent.
constexpr const char* Tag = "[CredentialStore] ";
// Larger files are not ours: a token store holds a handful of short entries.
constexpr std::uintmax_t MaxFileBytes = 64u << 10;

// A function-local static is built on first use, so Current and SetCurrent work whatever the
// initialisation order of other globals.
std::shared_ptr<CredentialStore>& Slot() {
    static std::shared_ptr<CredentialStore> slot;
    return slot;
}

#if defined(MENDREL_HAVE_LIBSECRET)

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        // Zero-initialised, so the attribute after "name" has a null name, which ends the list for
        // libsecret.
        SecretSchema s{};
        s.name = "org.mendrel.Match.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "name";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// The error's text only: it never holds the secret.
std::string Describe(GError* error) {
    // The message is copied before the error that owns it is freed; a null error yields the
    // generic text.
    std::string text = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    return text;
}

// nullopt when the service could not be asked; else the secret, empty when none is stored.
std::optional<std::string> ServiceLookup(const std::string& name, std::string& why) {
    GError* error = nullptr;
    // The trailing arguments are attribute name and value pairs ended by a null. A null result
    // without an error means that nothing is stored under the name.
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error != nullptr) {
        why = Describe(error);
        return std::nullopt;
    }
    std::string value = found != nullptr ? found : "";
    if (found != nullptr) secret_password_free(found);
    return value;
}

bool ServiceStore(const std::string& name, const std::string& value, std::string& why) {
    GError* error = nullptr;
    const std::string label = "Mendrel Match " + name;
    const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       value.c_str(), nullptr, &error, "name", name.c_str(), nullptr);
    // Either sign of failure counts; if no error object was set, Describe supplies "unknown
    // error".
    if (error != nullptr || !stored) {
        why = Describe(error);
        return false;
    }
    return true;
}

bool ServiceClear(const std::string& name, std::string& why) {
    GError* error = nullptr;
    // The returned flag is ignored because it is also false when nothing matched; clearing an
    // absent secret therefore succeeds.
    secret_password_clear_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error != nullptr) {
        why = Describe(error);
        return false;
    }
    return true;
}

bool SessionBusAnnounced() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address != nullptr && *address != '\0';
}

#endif

}  // namespace

CredentialStore::CredentialStore(fs::path file, bool trySecretService) : _file(std::move(file)) {
    // The choice to keep if the service is not asked or does not answer; an empty path means
    // nothing is written to disk.
    _backend = _file.empty() ? Backend::Memory : Backend::File;
#if defined(MENDREL_HAVE_LIBSECRET)
    // Without an announced session bus, asking would start one of our own (or wait for none).
    if (trySecretService && SessionBusAnnounced()) {
        std::string why;
        // Tests whether the lookup could be made, not whether it found anything: an empty string
        // still means that the service answered.
        if (ServiceLookup("mendrel.probe", why)) {
            _backend = Backend::SecretService;
        } else {
            Log::Info(std::string(Tag) + "No secret service (" + why + "); secrets stay in a private file.");
        }
    }
#else
    (void)trySecretService;
#endif
}

// Returns an empty string for an unknown name, so callers cannot tell a missing secret from an
// empty one.
std::string CredentialStore::Get(const std::string& name) const {
    if (_backend == Backend::Memory) {
        const auto found = _memory.find(name);
        return found == _memory.end() ? std::string() : found->second;
    }
#if defined(MENDREL_HAVE_LIBSECRET)
    if (_backend == Backend::SecretService) {
        std::string why;
        // An empty answer leaves `why` empty too, so the search moves on to the file without a
        // warning.
        if (auto value = ServiceLookup(name, why); value && !value->empty()) return *value;
        if (!why.empty()) Log::Warning(std::string(Tag) + "Could not read " + name + " from the secret service: " + why);
        // A secret that could not go to the service at the time was kept in the file.
    }
#endif
    const auto values = ReadFile();
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

bool CredentialStore::Set(const std::string& name, const std::string& value) {
    if (_backend == Backend::Memory) {
        _memory[name] = value;
        return true;
    }
#if defined(MENDREL_HAVE_LIBSECRET)
    if (_backend == Backend::SecretService) {
        std::string why;
        if (ServiceStore(name, value, why)) {
            // No stale copy stays behind in the file.
            auto values = ReadFile();
            // An old file copy would otherwise reappear through Get once the service no longer
            // held the name. The secret is already stored by now, so the result of this cleanup
            // does not change the return value.
            if (values.erase(name) != 0) WriteFile(values);
            return true;
        }
        Log::Warning(std::string(Tag) + "Could not store " + name + " in the secret service (" + why +
                     "); it goes to the private file.");
    }
#endif
    // Reads first so that the other names survive, since WriteFile replaces the whole file.
    auto values = ReadFile();
    values[name] = value;
    return WriteFile(values);
}

// Succeeds for a name that is stored nowhere. The file is cleaned even when the service fails,
// because Get would still find a copy there.
bool CredentialStore::Delete(const std::string& name) {
    if (_backend == Backend::Memory) {
        _memory.erase(name);
        return true;
    }
    bool ok = true;
#if defined(MENDREL_HAVE_LIBSECRET)
    if (_backend == Backend::SecretService) {
        std::string why;
        if (!ServiceClear(name, why)) {
            ok = false;
            Log::Warning(std::string(Tag) + "Could not remove " + name + " from the secret service: " + why);
        }
    }
#endif
    auto values = ReadFile();
    // WriteFile stands first so that it runs even when `ok` is already false; the result is true
    // only if both places succeeded.
    if (values.erase(name) != 0) ok = WriteFile(values) && ok;
    return ok;
}

// Gives an empty map whenever the file cannot be used, after logging the reason unless it is
// merely absent. Although const, it can change the disk: it may move the entry aside or tighten
// its mode.
std::map<std::string, std::string> CredentialStore::ReadFile() const {
    std::map<std::string, std::string> values;
    // Never through a link: its target lies outside the data folder, and neither its mode nor its
    // contents are ours to change or read.
    const int fd = ::open(_file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return values;
        // O_NOFOLLOW makes open fail with ELOOP when the last path component is a link.
        if (errno == ELOOP) {
            SetAside("it is a symbolic link");
        } else {
            Log::Warning(std::string(Tag) + "Ignoring " + _file.string() + ": it cannot be opened.");
        }
        return values;
    }
    struct stat info {};
    // The type is checked on the open descriptor, so it describes the very file read below.
    // O_NONBLOCK kept the open from waiting on a pipe without a writer, which is turned away here,
    // as is a folder.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetAside("it is not a regular file");
        return values;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > MaxFileBytes) {
        ::close(fd);
        Log::Warning(std::string(Tag) + "Ignoring " + _file.string() + ": not a credential file.");
        return values;
    }
    // A copy restored from a backup may have lost its mode; only the user may read it.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // For example, mode 0644 has group and other bits 044 set and becomes 0600; 0600 itself is
        // left alone.
        if (::fchmod(fd, S_IRUSR | S_IWUSR) == 0) {
            Log::Warning(std::string(Tag) + "Made " + _file.string() + " readable by its owner only.");
        }
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // The limit is applied again while reading, as the file may have grown since fstat; `text`
        // never exceeds 65536 bytes.
        if (got <= 0 || text.size() + static_cast<std::size_t>(got) > MaxFileBytes) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    JsonMapper::Json parsed;
    std::string error;
    if (!JsonMapper::Parse(text, parsed, error) || !parsed.is_object()) {
        Log::Warning(std::string(Tag) + "Ignoring " + _file.string() + ": it is not readable.");
        return values;
    }
    for (const auto& [key, value] : parsed.items()) {
        // Entries of other types are skipped, because get<std::string>() on them would throw.
        if (value.is_string()) values[key] = value.get<std::string>();
    }
    return values;
}

void CredentialStore::SetAside(const std::string& reason) const {
    // The entry itself moves (a link is renamed, never followed); its target stays as it is.
    const auto aside = RenameAside(_file, "aside");
    // On failure the entry stays where it is, so the next read meets it again.
    if (!aside) {
        Log::Warning(std::string(Tag) + "Ignoring " + _file.string() + " (" + reason + "); it could not be moved aside.");
        return;
    }
    Log::Warning(std::string(Tag) + "Moved " + _file.string() + " to " + aside->string() + " (" + reason + ").");
}

bool CredentialStore::WriteFile(const std::map<std::string, std::string>& values) const {
    std::error_code ec;
    // No secrets means no file. Removing one that does not exist sets no error and counts as
    // success.
    if (values.empty()) {
        fs::remove(_file, ec);
        if (!ec) return true;
        Log::Error(std::string(Tag) + "Could not remove " + _file.string() + ": " + ec.message());
        return false;
    }
    JsonMapper::Json document = JsonMapper::Json::object();
    for (const auto& [key, value] : values) document[key] = value;
    std::string error;
    if (WriteFileAtomically(_file, JsonMapper::Dump(document) + "\n", error)) return true;
    Log::Error(std::string(Tag) + "Could not write " + _file.string() + " (" + error + ").");
    return false;
}

// Before any SetCurrent, builds a store with no path and no service, so its secrets last only as
// long as the store. The reference is valid only while something still owns that store; SetCurrent
// drops the slot's share.
CredentialStore& CredentialStore::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<CredentialStore>(fs::path(), false);
    return *slot;
}

// Passing null empties the slot, and the next Current then builds a fresh memory store.
void CredentialStore::SetCurrent(std::shared_ptr<CredentialStore> store) { Slot() = std::move(store); }

fs::path CredentialStore::DefaultFile() { return PreferenceStore::DefaultFile().parent_path() / FileName; }

}  // namespace Match3::Platform
