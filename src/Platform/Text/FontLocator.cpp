// Font file search over packaged and system folders.
#include "Platform/Text/FontLocator.h"

#include <cstdlib>
#include <system_error>

#include "Platform/Storage/ResourceStore.h"

namespace Match3::Platform {
namespace {

namespace fs = std::filesystem;

// How deep the general folders are searched; distributions nest fonts two or three levels down.
constexpr int MaxDepth = 4;

// Finds a font file by exact name in an ordered list of folders. FindFontFile walks the list
// twice: first looking directly in each folder, then searching below each with FindBelow. The
// first match wins, so the order set in FontSearchFolders decides between copies of a font.
bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<fs::path> FindBelow(const fs::path& folder, const std::string& fileName) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    // Unreadable subfolders are skipped; without the option one of them would end the search of
    // this folder with an error.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Entries directly in the folder have depth 0, so a/b/c/d/font.ttf, at depth 4, is still
        // found, while a folder at depth 4 is not entered.
        if (it.depth() >= MaxDepth) it.disable_recursion_pending();
        if (it->path().filename() == fileName && IsFile(it->path())) return it->path();
    }
    return std::nullopt;
}

}  // namespace

std::vector<fs::path> FontSearchFolders() {
    std::vector<fs::path> folders;
    // Packaged fonts come first and win over installed ones. The root is read at each call, so a
    // store set later is followed.
    folders.push_back(ResourceStore::Current().Root() / "Fonts");
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                               "/usr/local/share/fonts/dejavu", "/system/fonts", "/Library/Fonts",
                               "C:/Windows/Fonts"}) {
        folders.emplace_back(folder);
    }
    // An empty HOME would turn these into paths relative to the working directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folders.push_back(fs::path(home) / ".local/share/fonts");
        folders.push_back(fs::path(home) / ".fonts");
    }
    // Last, because they are broad and contain some of the folders named above.
    for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts"}) folders.emplace_back(folder);
    return folders;
}

std::optional<fs::path> FindFontFile(const std::string& fileName) {
    const auto folders = FontSearchFolders();
    // Direct hits everywhere first, so a general folder's deep search never shadows a named one.
    for (const auto& folder : folders) {
        if (IsFile(folder / fileName)) return folder / fileName;
    }
    for (const auto& folder : folders) {
        if (auto found = FindBelow(folder, fileName)) return found;
    }
    return std::nullopt;
}

}  // namespace Match3::Platform
