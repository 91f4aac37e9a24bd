// The preference file: read once at start, rewritten whole through a synced temporary file and a rename.
#include "Platform/Storage/PreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/System/UtcClock.h"

namespace Match3::Platform {
namespace fs = std::filesystem;

namespace {

// Holds preferences as a sorted map of 32-bit integers and strings, loaded in the constructor and
// written back only by Flush. Setters and deletions touch the map and mark it unsaved. Loading is
// all or nothing: a streaming parser fills a separate map, which is adopted only if the whole file
// is acceptable, and otherwise the file is renamed aside and the store starts empty. An empty path
// gives a store without a file.
constexpr const char* Tag = "[PreferenceStore] ";

std::shared_ptr<PreferenceStore>& Slot() {
    static std::shared_ptr<PreferenceStore> slot;
    return slot;
}



// Parses the file's one object of strings and 32-bit integers into a sorted map, in one pass. Only
// a text that is not JSON, or not one object, stops the parse with a reason. A member that cannot be
// read as an integer or a string (true, null, 1.5, a nested object or array) is left out, so its key
// answers with its default; an integral number beyond 32 bits is clamped; every other member keeps
// its value.
class FlatObjectReader final : public nlohmann::json_sax<JsonMapper::Json> {
public:
    using Values = std::map<std::string, std::variant<std::int32_t, std::string>>;

    bool null() override { return Skip(); }
    bool boolean(bool) override { return Skip(); }
    bool number_integer(number_integer_t value) override {
        return Store(static_cast<std::int32_t>(std::clamp<number_integer_t>(
            value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Store(static_cast<std::int32_t>(
            std::min<number_unsigned_t>(value, std::numeric_limits<std::int32_t>::max())));
    }
    bool number_float(number_float_t value, const string_t&) override {
        // 57.0 and 1e12 are integers written as floats; 1.5 is not one.
        if (!std::isfinite(value) || std::trunc(value) != value) return Skip();
        constexpr double Low = std::numeric_limits<std::int32_t>::min();
        constexpr double High = std::numeric_limits<std::int32_t>::max();
        return Store(static_cast<std::int32_t>(std::clamp(value, Low, High)));
    }
    bool string(string_t& value) override { return Store(std::move(value)); }
    bool binary(binary_t&) override { return Skip(); }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t& name) override {
        if (_depth == 1) _key = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return _depth == 0 ? NotAnObject() : Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) override {
        error = std::string("text is not valid JSON: ") + failure.what();
        return false;
    }

    Values values;
    // The members left out, in file order.
    std::vector<std::string> skipped;
    std::string error;

private:
    template <class V>
    bool Store(V&& value) {
        if (_depth == 0) return NotAnObject();
        if (_depth > 1) return true;  // inside a nested value that is skipped as a whole
        // A repeated key keeps its last value.
        values.insert_or_assign(std::move(_key), std::forward<V>(value));
        return true;
    }
    bool Skip() {
        if (_depth == 0) return NotAnObject();
        if (_depth == 1) Drop();
        return true;
    }
    bool Open() {
        if (_depth == 1) Drop();
        ++_depth;
        return true;
    }
    bool Close() {
        --_depth;
        return true;
    }
    void Drop() {
        // A later readable member of the same key still wins; an earlier one is overruled.
        values.erase(_key);
        skipped.push_back(std::move(_key));
    }
    bool NotAnObject() {
        error = "it does not hold an object";
        return false;
    }

    std::size_t _depth = 0;
    std::string _key;
};

// Where a save goes: the file itself, or for a symbolic link the file it leads to (through a chain of
// links), so that the link stays in place and still leads to the saved values.
fs::path SaveTarget(const fs::path& file) {
    fs::path at = file;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::symlink_status(at, ec).type() == fs::file_type::symlink; ++hops) {
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) return file;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

}  // namespace

// Loading runs in the body, after `_file` is set, so the values are ready once construction ends.
PreferenceStore::PreferenceStore(fs::path file) : _file(std::move(file)) { Load(); }

void PreferenceStore::Load() {
    if (_file.empty()) return;
    RemoveStaleTemporaries(_file, [](const std::string& line) { Log::Info(std::string(Tag) + line); },
                           [](const std::string& line) { Log::Warning(std::string(Tag) + line); });
    std::error_code ec;
    const fs::file_status status = fs::status(_file, ec);
    if (status.type() == fs::file_type::not_found) return;  // first run
    if (ec) {
        MoveAside("it cannot be inspected: " + ec.message());
        return;
    }
    if (status.type() != fs::file_type::regular) {
        MoveAside("it is not a regular file");
        return;
    }
    const auto size = fs::file_size(_file, ec);
    if (ec || size > MaxFileBytes) {
        MoveAside(ec ? "its size cannot be read: " + ec.message() : "it is larger than any preference file");
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        MoveAside("it cannot be read");
        return;
    }

    // Read straight into the map: an ordered JSON tree looks each member up by a linear search,
    // which makes a file of many keys take quadratic time.
    FlatObjectReader reader;
    if (!JsonMapper::Json::sax_parse(text.begin(), text.end(), &reader)) {
        MoveAside(reader.error.empty() ? std::string("text is not valid JSON") : reader.error);
        return;
    }
    _values = std::move(reader.values);
    if (!reader.skipped.empty()) {
        std::string names;
        for (const auto& name : reader.skipped) names += (names.empty() ? "'" : ", '") + name + "'";
        Log::Warning(std::string(Tag) + "Preference file " + _file.string() + ": " + names +
                     " cannot be read as an integer or a string; " +
                     (reader.skipped.size() == 1 ? "it takes its default" : "they take their defaults") +
                     ", every other value is kept.");
    }
}

void PreferenceStore::MoveAside(const std::string& reason) {
    _values.clear();
    const auto aside = RenameAside(_file, "corrupt");
    const int failure = errno;
    if (aside) {
        Log::Warning(std::string(Tag) + "Preference file " + _file.string() + " is corrupt (" + reason +
                     "); moved it to " + aside->string() + " and going on with defaults.");
    } else {
        Log::Warning(std::string(Tag) + "Preference file " + _file.string() + " is corrupt (" + reason +
                     ") and could not be moved aside (" + std::strerror(failure) +
                     "); going on with defaults.");
    }
}

// A key that holds a string gives the default too; text is not converted to a number.
std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    // Replaces whatever the key held, even a value of the other type.
    _values[key] = value;
    _unsaved = true;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const auto* value = std::get_if<std::string>(&found->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    _unsaved = true;
}

// Ignores the type, so a key can exist while GetInt or GetString still returns its default.
bool PreferenceStore::HasKey(const std::string& key) const { return _values.contains(key); }

void PreferenceStore::DeleteKey(const std::string& key) {
    // The erase stands left of || so that it runs even when changes are already pending; the other
    // way round it would be skipped.
    _unsaved = _values.erase(key) > 0 || _unsaved;
}

void PreferenceStore::DeleteAll() {
    // Must look at the map before it is cleared. Clearing an empty store adds no pending change.
    _unsaved = !_values.empty() || _unsaved;
    _values.clear();
}

bool PreferenceStore::Flush() {
    if (_file.empty()) {
        _unsaved = false;
        return true;
    }
    // Written member by member in key order, for the same reason the reader builds no tree.
    std::string text = "{";
    for (const auto& [key, value] : _values) {
        if (text.size() > 1) text += ',';
        text += JsonMapper::Dump(JsonMapper::Json(key));
        text += ':';
        std::visit([&](const auto& v) { text += JsonMapper::Dump(JsonMapper::Json(v)); }, value);
    }
    text += "}\n";
    std::string error;
    if (WriteFileAtomically(SaveTarget(_file), text, error)) {
        _unsaved = false;
        return true;
    }
    Log::Error(std::string(Tag) + "Could not save preferences to " + _file.string() + " (" + error +
               "); the previous file is kept.");
    return false;
}

PreferenceStore& PreferenceStore::Current() {
    auto& slot = Slot();
    // Without a configured store, an empty path keeps values in memory, and Flush succeeds without
    // writing.
    if (!slot) slot = std::make_shared<PreferenceStore>(fs::path());
    return *slot;
}

void PreferenceStore::SetCurrent(std::shared_ptr<PreferenceStore> store) { Slot() = std::move(store); }

// The first usable source wins: the program's own variable, the XDG data folder, HOME, the user
// database, then the working folder.
fs::path PreferenceStore::DefaultFile() {
    constexpr const char* FileName = "prefs.json";
    // An unset variable and an empty one look the same, so both move on to the next source.
    const auto variable = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    // Taken as given, even when relative, and without the extra subfolder that the other sources
    // add.
    if (const std::string dir = variable("MENDREL_DATA_DIR"); !dir.empty()) return fs::path(dir) / FileName;
    // Relative values are invalid for XDG variables and are ignored.
    if (const std::string xdg = variable("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "mendrel-match" / FileName;
    }
    if (const std::string home = variable("HOME"); !home.empty()) {
        return fs::path(home) / ".local" / "share" / "mendrel-match" / FileName;
    }
    // Covers processes started without HOME; a user without an entry or with an empty folder falls
    // through to the last choice.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir) {
        return fs::path(user->pw_dir) / ".local" / "share" / "mendrel-match" / FileName;
    }
    return fs::current_path() / "mendrel-match" / FileName;
}

}  // namespace Match3::Platform
