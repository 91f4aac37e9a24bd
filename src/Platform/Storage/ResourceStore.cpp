// Packaged resources by relative path, kept inside the resource folder.
#include "Platform/Storage/ResourceStore.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "Platform/Diagnostics/Log.h"

namespace Match3::Platform {
namespace fs = std::filesystem;

namespace {

// Turns a resource name without extension into a file below one root folder, and gives back its
// text or its path. Both lookups pass the name through Checked, which refuses empty, absolute and
// climbing names, and take the result only if it is a regular file. The store in use sits in a
// static slot that Current fills on first need and SetCurrent replaces or empties.
std::shared_ptr<ResourceStore>& Slot() {
    static std::shared_ptr<ResourceStore> slot;
    return slot;
}

// A resource path is relative and never climbs out of the root.
bool IsInside(const std::string& path) {
    // A zero byte would end the name early at the system call, so the file opened would not be the
    // one checked here.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const fs::path relative(path);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return false;
    for (const auto& part : relative) {
        // Whole components are compared: "a..b" passes, while "a/../b" is refused although it
        // would end up inside.
        if (part == "..") return false;
    }
    return true;
}

std::optional<fs::path> Checked(const fs::path& root, const std::string& path, const char* extension) {
    if (!IsInside(path)) {
        Log::Warning("[ResourceStore] Refused resource path '" + path + "': it must stay inside " + root.string() + ".");
        return std::nullopt;
    }
    return root / (path + extension);
}

bool IsRegularFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace

ResourceStore::ResourceStore(fs::path root) : _root(std::move(root)) {}

std::optional<std::string> ResourceStore::LoadText(const std::string& path) const {
    const auto base = Checked(_root, path, "");
    if (!base) return std::nullopt;
    // The order matters: .json wins when both exist, and a .json that fails to read ends the
    // search without trying .txt.
    for (const char* extension : {".json", ".txt"}) {
        fs::path file = *base;
        // += appends to the name, so "level.1" becomes "level.1.json"; replace_extension would
        // drop the ".1".
        file += extension;
        if (!IsRegularFile(file)) continue;
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A failed open sets failbit, not badbit, hence the second test; an empty file is a
        // success and gives an empty string.
        if (in.bad() || !in.is_open()) {
            Log::Warning("[ResourceStore] Could not read " + file.string() + ".");
            return std::nullopt;
        }
        return text;
    }
    return std::nullopt;
}

std::optional<fs::path> ResourceStore::FindPicture(const std::string& path) const {
    auto file = Checked(_root, path, ".png");
    if (!file || !IsRegularFile(*file)) return std::nullopt;
    return file;
}

ResourceStore& ResourceStore::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<ResourceStore>(DefaultRoot());
    return *slot;
}

void ResourceStore::SetCurrent(std::shared_ptr<ResourceStore> store) { Slot() = std::move(store); }

fs::path ResourceStore::DefaultRoot() {
    std::error_code ec;
    const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    // Where this link cannot be read, the working directory decides.
    if (!ec) {
        const fs::path beside = binary.parent_path() / "Resources";
        if (fs::is_directory(beside, ec)) return beside;
    }
    const fs::path here = fs::current_path(ec);
    return ec ? fs::path("Resources") : here / "Resources";
}

}  // namespace Match3::Platform
