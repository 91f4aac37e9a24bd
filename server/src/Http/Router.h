// The route table: handlers by method and whole-path pattern, and folders served as static files.
// Route installers of the other modules add to it before the server binds.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Http/Message.h"

namespace Match3::Server {

class Router {
public:
    using Handler = std::function<void(const Request&, Response&)>;

    // `pattern` must match the whole decoded path (a regular expression).
    void Get(const std::string& pattern, Handler handler) { Add("GET", pattern, std::move(handler)); }
    void Post(const std::string& pattern, Handler handler) { Add("POST", pattern, std::move(handler)); }
    void Put(const std::string& pattern, Handler handler) { Add("PUT", pattern, std::move(handler)); }
    void Patch(const std::string& pattern, Handler handler) { Add("PATCH", pattern, std::move(handler)); }
    void Delete(const std::string& pattern, Handler handler) { Add("DELETE", pattern, std::move(handler)); }

    // GET and HEAD under `prefix` serve the files of `folder` with these extra headers.
    void Mount(const std::string& prefix, const std::filesystem::path& folder, Headers headers = {});
    void SetContentType(const std::string& extension, const std::string& type);

    // Runs the route for the request (GET routes answer HEAD too); false when none matches.
    bool Handle(const Request& req, Response& res) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    struct MountPoint {
        std::string prefix;
        std::filesystem::path folder;
        Headers headers;
    };

    void Add(const std::string& method, const std::string& pattern, Handler handler);
    bool ServeFile(const MountPoint& mount, const Request& req, Response& res) const;
    std::string ContentType(const std::filesystem::path& file) const;

    std::vector<Route> _routes;
    std::vector<MountPoint> _mounts;
    std::map<std::string, std::string> _types;
};

}  // namespace Match3::Server
