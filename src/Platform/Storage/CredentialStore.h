// Protected storage for secrets such as the account token: the desktop's secret service when one
// answers on the session bus, else a file in the data folder that only the user may read (mode 0600),
// opened only as a regular file and never through a link (anything else is moved aside).
// Values are never logged; only the name of a failing operation is.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Match3::Platform {

class CredentialStore {
public:
    enum class Backend { SecretService, File, Memory };

    // `file` is the fallback file; empty makes a store that lives in memory only. With
    // `trySecretService` false the file is used even when a secret service runs (tests).
    explicit CredentialStore(std::filesystem::path file, bool trySecretService = true);

    // The stored secret, empty when there is none or it cannot be read.
    std::string Get(const std::string& name) const;
    // False (and one logged line without the value) when the secret could not be stored.
    bool Set(const std::string& name, const std::string& value);
    // Removes the secret from every place it may be kept; false when a removal failed.
    bool Delete(const std::string& name);

    Backend ActiveBackend() const { return _backend; }
    const std::filesystem::path& File() const { return _file; }

    // The store the account client uses; the application sets one in the data folder. Until one is
    // set, a store in memory only serves. The reference stays valid until the next SetCurrent.
    static CredentialStore& Current();
    static void SetCurrent(std::shared_ptr<CredentialStore> store);
    // The fallback file beside the preference file.
    static std::filesystem::path DefaultFile();

    static constexpr const char* FileName = "credentials.json";

private:
    std::map<std::string, std::string> ReadFile() const;
    bool WriteFile(const std::map<std::string, std::string>& values) const;
    // Renames a file entry that is no credential file (a link, a folder, a FIFO) out of the way.
    void SetAside(const std::string& reason) const;

    std::filesystem::path _file;
    Backend _backend = Backend::Memory;
    std::map<std::string, std::string> _memory;
};

}  // namespace Match3::Platform
