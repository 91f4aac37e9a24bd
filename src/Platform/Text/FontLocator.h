// Finds font files by name: a packaged Fonts/ folder first, then the usual system font folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Match3::Platform {

// The folders searched, in order: "<resource root>/Fonts", the DejaVu folders of common systems,
// then the general font folders (searched with their subfolders).
std::vector<std::filesystem::path> FontSearchFolders();

// The first file called `fileName` in those folders; nothing when there is none.
std::optional<std::filesystem::path> FindFontFile(const std::string& fileName);

}  // namespace Match3::Platform
