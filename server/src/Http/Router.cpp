// Route matching and static files.
#include "Http/Router.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace Match3::Server {

// Tries the routes in the order they were added, then the mounted folders for GET and HEAD. Handle
// runs the first route whose method and whole path fit, so an early broad pattern hides a later
// narrow one. ServeFile turns the rest of the path into a file below the mount and reads it from
// disk on each request. The tables are read without a lock, so adding must be finished before
// requests are handled.
void Router::Add(const std::string& method, const std::string& pattern, Handler handler) {
    _routes.push_back({method, std::regex(pattern), std::move(handler)});
}

void Router::Mount(const std::string& prefix, const std::filesystem::path& folder, Headers headers) {
    std::string base = prefix;
    // The closing slash makes the prefix end at a whole segment: "/files" is kept as "/files/" and
    // takes "/files/a.txt" but not "/filesystem/a.txt".
    if (!base.ends_with('/')) base += '/';
    _mounts.push_back({base, folder, std::move(headers)});
}

// The key must be lower case without its dot, since ContentType looks up "png" for "a.PNG".
void Router::SetContentType(const std::string& extension, const std::string& type) { _types[extension] = type; }

bool Router::Handle(const Request& req, Response& res) const {
    const std::string& method = req.method == "HEAD" ? std::string("GET") : req.method;
    for (const Route& route : _routes) {
        if (route.method == method && std::regex_match(req.path, route.pattern)) {
            route.handler(req, res);
            // A handler that sets no status answers 200; one it did set, such as 404, stays.
            if (res.status == 0) res.status = 200;
            return true;
        }
    }
    if (method != "GET") return false;
    for (const MountPoint& mount : _mounts) {
        // A mount without the file does not end the search, so a later mount with the same prefix
        // can still supply it.
        if (req.path.starts_with(mount.prefix) && ServeFile(mount, req, res)) return true;
    }
    return false;
}

bool Router::ServeFile(const MountPoint& mount, const Request& req, Response& res) const {
    // Only plain names below the folder: no empty, "." or ".." segment, no backslash or NUL.
    const std::string relative = req.path.substr(mount.prefix.size());
    if (relative.empty() || relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos)
        return false;
    std::filesystem::path file = mount.folder;
    std::size_t start = 0;
    // The bound includes the size itself so that a closing slash is noticed: for "a/" the second
    // pass starts at 2, finds an empty segment and refuses the path.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string segment = relative.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        file /= segment;
        start = end + 1;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    res.status = 200;
    for (const auto& [name, value] : mount.headers) res.set_header(name, value);
    res.set_content(content.str(), ContentType(file));
    return true;
}

std::string Router::ContentType(const std::filesystem::path& file) const {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const auto found = _types.find(extension); found != _types.end()) return found->second;
    static const std::map<std::string, std::string> known = {
        {"html", "text/html"},         {"css", "text/css"},          {"js", "text/javascript"},
        {"json", "application/json"},  {"png", "image/png"},         {"svg", "image/svg+xml"},
        {"txt", "text/plain"},         {"wasm", "application/wasm"}, {"data", "application/octet-stream"},
    };
    const auto found = known.find(extension);
    return found == known.end() ? "application/octet-stream" : found->second;
}

}  // namespace Match3::Server
