// Packaged resources: Resources/ beside the binary, loaded by path without extension.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Match3::Platform {

class ResourceStore {
public:
    explicit ResourceStore(std::filesystem::path root);

    // Paths are relative to the root and may not climb out of it (absolute paths and ".." are refused
    // with a warning).
    // The text of "<root>/<path>.json" or "<root>/<path>.txt"; nothing when neither exists or cannot be read.
    std::optional<std::string> LoadText(const std::string& path) const;
    // The file of the picture "<root>/<path>.png"; nothing when it does not exist.
    std::optional<std::filesystem::path> FindPicture(const std::string& path) const;

    const std::filesystem::path& Root() const { return _root; }

    // The store game code uses. The application sets it at start-up (Resources/ beside the binary).
    static ResourceStore& Current();
    // nullptr goes back to a store on DefaultRoot().
    static void SetCurrent(std::shared_ptr<ResourceStore> store);
    // Resources/ beside the running binary, else ./Resources.
    static std::filesystem::path DefaultRoot();

private:
    std::filesystem::path _root;
};

}  // namespace Match3::Platform
