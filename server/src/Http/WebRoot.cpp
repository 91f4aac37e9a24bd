// Static serving of the browser build from memory, with its content policy and cache rules.
#include "Http/WebRoot.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Match3::Server {
namespace {

namespace fs = std::filesystem;

// Reads a built folder into memory once and answers from that copy, so a later change on disk
// shows only after another load. Load pairs each file with its compressed form and settles its
// type and cache rule by name. InstallWebRoot gives the result to a route that only reads it,
// which lets requests share it without a lock.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

std::string ReadWhole(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // The size is checked before the content is read, so an oversized file stops the load without
    // filling memory. A file of exactly 67108864 bytes still passes.
    if (error || size > MaxFileBytes) throw std::runtime_error("web root: cannot read " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) throw std::runtime_error("web root: cannot read " + file.string());
    return body;
}

std::string TypeOf(const std::string& name) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".wasm", "application/wasm"},
        {".json", "application/json"},         {".png", "image/png"},
        {".svg", "image/svg+xml"},             {".ico", "image/x-icon"},
        {".webmanifest", "application/manifest+json"}};
    // The lookup is case-sensitive and keeps the dot: "a.JS" falls through to the general binary
    // type.
    const auto found = types.find(fs::path(name).extension().string());
    return found != types.end() ? found->second : "application/octet-stream";
}

bool AcceptsGzip(const Request& req) {
    std::string accepted = req.get_header_value("Accept-Encoding");
    for (char& c : accepted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return accepted.find("gzip") != std::string::npos;
}

}  // namespace

bool WebRoot::HashedName(const std::string& name) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        if (dot == std::string::npos) return false;
        const std::size_t next = name.find('.', dot + 1);
        if (next == std::string::npos) return false;  // the last part is the extension
        std::size_t digits = 0;
        for (std::size_t i = dot + 1; i < next && std::isxdigit(static_cast<unsigned char>(name[i])); ++i) ++digits;
        // Both tests are needed: the count stops at the first other character, so the part must be
        // hexadecimal throughout. In "app.0123456789abcdef.wasm" the dots are at 3 and 20, which
        // gives 16 digits and a part length of 16.
        if (digits >= 16 && digits == next - dot - 1) return true;
        start = dot + 1;
    }
}

WebRoot WebRoot::Load(const fs::path& folder) {
    WebRoot root;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) throw std::runtime_error("web root: cannot read the folder " + folder.string() + ": " + error.message());
    // Held aside until the folder is read, because the directory order is unspecified and
    // "a.js.gz" may come before "a.js".
    std::map<std::string, std::string> compressed;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) throw std::runtime_error("web root: cannot read the folder " + folder.string());
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        if (name.starts_with(".")) continue;
        if (name.ends_with(".gz")) {
            compressed[name.substr(0, name.size() - 3)] = ReadWhole(it->path());
            continue;
        }
        root._files[name] = WebFile{TypeOf(name), ReadWhole(it->path()), {}, HashedName(name)};
    }
    for (auto& [name, gzip] : compressed) {
        // A compressed file with no plain one beside it is dropped, as clients without gzip could
        // not be served from it.
        if (const auto found = root._files.find(name); found != root._files.end()) found->second.gzip = std::move(gzip);
    }
    // Checked here so that a folder without the page fails at load, and a request for the bare
    // prefix with its slash can count on finding it.
    if (root._files.count(Page) == 0) {
        throw std::runtime_error("web root: " + folder.string() + " holds no " + Page + " (build it with ./run web)");
    }
    return root;
}

const WebFile* WebRoot::Find(const std::string& name) const {
    const auto found = _files.find(name);
    return found != _files.end() ? &found->second : nullptr;
}

void InstallWebRoot(Router& router, const fs::path& folder) {
    if (folder.empty()) return;
    const auto root = std::make_shared<const WebRoot>(WebRoot::Load(folder));
    const std::string prefix = WebRoot::Prefix;
    router.Get(prefix, [prefix](const Request&, Response& res) {
        // The slash matters to the page's relative links: without it, the browser would resolve
        // "a.js" against the parent path and miss this folder.
        res.status = 301;
        res.set_header("Location", prefix + "/");
    });
    // Only names found in the folder at start are served, so no path can reach outside it.
    router.Get(prefix + R"(/[A-Za-z0-9._-]*)", [root, prefix](const Request& req, Response& res) {
        // The pattern guarantees the slash after the prefix, so the start is at most the path's
        // length and the name may be empty.
        const std::string asked = req.path.substr(prefix.size() + 1);
        const WebFile* file = root->Find(asked.empty() ? std::string(WebRoot::Page) : asked);
        if (file == nullptr) {
            res.status = 404;
            return;
        }
        res.set_header("Content-Security-Policy", WebRoot::Policy);
        res.set_header("Referrer-Policy", "no-referrer");
        res.set_header("Cross-Origin-Opener-Policy", "same-origin");
        // The long lifetime is 365 days without revalidation, so a hashed name must never be
        // reused for other content. "no-cache" still lets the browser store the file but makes it
        // ask before each use.
        res.set_header("Cache-Control", file->immutable ? "public, max-age=31536000, immutable" : "no-cache");
        // Set for the plain form too, so that a cache between does not hand a compressed body to a
        // client that did not ask for one.
        res.set_header("Vary", "Accept-Encoding");
        if (!file->gzip.empty() && AcceptsGzip(req)) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(file->gzip, file->type);
        } else {
            res.set_content(file->body, file->type);
        }
    });
}

}  // namespace Match3::Server
