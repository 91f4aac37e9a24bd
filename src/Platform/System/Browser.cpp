// Browser opening by posix_spawnp: the address is one argument, never shell text. In the browser
// build the page itself opens it in a new tab, cut off from the game's page.
#include "Platform/System/Browser.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "Platform/Diagnostics/Log.h"

namespace Match3::Platform {
namespace {

#if defined(__EMSCRIPTEN__)
EM_JS(int, mendrel_open_tab, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") ? 1 : 0;
});
#else
// Openers that have not been waited for yet; collected on later calls so none lingers as a zombie.
std::vector<pid_t>& Pending() {
    static std::vector<pid_t> pending;
    return pending;
}

void ReapFinished() {
    auto& pending = Pending();
    std::erase_if(pending, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;  // finished, or no longer ours
    });
}
#endif

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool Browser::IsWebAddress(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/') return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool Browser::Open(const std::string& url) const {
#if !defined(__EMSCRIPTEN__)
    ReapFinished();
#endif
    if (!IsWebAddress(url)) {
        Log::Warning("[Browser] Refused to open '" + url + "': only http and https addresses are opened.");
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // A new tab opened with noopener reports nothing back, even when it opened.
    mendrel_open_tab(url.c_str());
    return true;
#else
    std::string program = _program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log::Error("[Browser] Could not start " + _program + " for " + url + ": " + std::strerror(result));
        return false;
    }
    Pending().push_back(pid);
    return true;
#endif
}

}  // namespace Match3::Platform
