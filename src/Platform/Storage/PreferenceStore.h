// The persistent preference store: integers and strings by key, kept as one file that is written
// atomically (temporary file, sync, rename). A file that is not one JSON object is moved aside and play
// goes on with defaults; a single unreadable member only takes its own default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Match3::Platform {

class PreferenceStore {
public:
    // Reads the file if it exists; a corrupt or truncated file is renamed aside (never deleted) and logged.
    // A member that is neither an integer nor a string is left out (logged); an integer beyond 32 bits,
    // or an integral float such as 57.0 or 1e12, is clamped to the 32-bit range.
    // Temporary files that a save killed before its rename left beside the file are removed first.
    // An empty path makes a store that lives in memory only.
    explicit PreferenceStore(std::filesystem::path file);

    // A key holding the other kind of value answers with the default.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, std::int32_t value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value to disk atomically; false (and one logged error) when the disk refuses,
    // in which case the previous file stays intact and the values stay in memory. A file that is a
    // symbolic link is saved to the file it leads to, atomically beside that one, so it stays linked.
    bool Flush();
    // Values changed since the last successful flush (a refused flush leaves them unsaved).
    bool HasUnsavedChanges() const { return _unsaved; }

    const std::filesystem::path& File() const { return _file; }

    // The store the static ledgers and SaveSystem use. The application sets it at start-up; tests
    // set their own store on a temporary file. Until one is set, an in-memory store without a file serves.
    // The reference stays valid until the next SetCurrent.
    static PreferenceStore& Current();
    // nullptr goes back to a fresh in-memory store.
    static void SetCurrent(std::shared_ptr<PreferenceStore> store);
    // The default location: $MENDREL_DATA_DIR, else $XDG_DATA_HOME/mendrel-match, else ~/.local/share/mendrel-match.
    static std::filesystem::path DefaultFile();

    // Larger files are not ours to read: they are treated as corrupt.
    static constexpr std::uintmax_t MaxFileBytes = 16u << 20;

private:
    using Value = std::variant<std::int32_t, std::string>;
    void Load();
    void MoveAside(const std::string& reason);

    std::filesystem::path _file;
    std::map<std::string, Value> _values;
    bool _unsaved = false;
};

}  // namespace Match3::Platform
