// The game's browser build, served from a built folder under /mendrel-match/play/ on the API's own
// origin. The folder's top-level files are read once at start; a `NAME.gz` beside a file is its
// compressed form, sent to clients that accept gzip. Names that carry a content hash
// (`mendrel-match.0123abcd….wasm`) are cached for good, the rest (the page) revalidate every time.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Http/Router.h"

namespace Match3::Server {

struct WebFile {
    std::string type;
    std::string body;
    std::string gzip;  // empty: no compressed form
    bool immutable = false;
};

class WebRoot {
public:
    static constexpr const char* Prefix = "/mendrel-match/play";
    static constexpr const char* Page = "index.html";
    static constexpr const char* Policy =
        "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; img-src 'self' data: blob:; "
        "style-src 'self'; media-src 'self' blob:; worker-src 'none'; base-uri 'none'; form-action 'none'; "
        "frame-ancestors 'none'";

    // Throws std::runtime_error when the folder cannot be read or holds no page.
    static WebRoot Load(const std::filesystem::path& folder);

    // Whether `name` carries a content hash: a dot-separated part of at least 16 hexadecimal digits
    // before the extension.
    static bool HashedName(const std::string& name);
    const WebFile* Find(const std::string& name) const;
    std::size_t Size() const { return _files.size(); }

private:
    std::map<std::string, WebFile> _files;
};

// Adds the routes under WebRoot::Prefix for the folder (nothing when `folder` is empty).
void InstallWebRoot(Router& router, const std::filesystem::path& folder);

}  // namespace Match3::Server
