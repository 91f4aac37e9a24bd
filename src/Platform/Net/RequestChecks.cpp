// The request checks shared by the desktop and browser HTTP clients, and the call they refuse with.
#include "Platform/Net/RequestChecks.h"

#include <algorithm>
#include <cctype>

#include "Platform/Net/HttpClient.h"

namespace Match3::Platform::Net {

// Decides whether a request may be sent and, if not, builds the finished call that says why.
// RefusalOf tests the address, then the timeout, then each header, and returns the first reason it
// finds, so an empty string means the request may go. RefusedCall carries such a reason as its
// call's error.
bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

bool HasHeader(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) {
        // Sizes are compared first because std::equal gets no end for the header's name and would
        // read past a shorter one.
        return header.first.size() == name.size() &&
               std::equal(name.begin(), name.end(), header.first.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

bool HeaderIsSafe(std::string_view name, std::string_view value) {
    return name.find_first_of("\r\n:") == std::string_view::npos && value.find_first_of("\r\n") == std::string_view::npos;
}

std::string RefusalOf(const HttpRequest& request) {
    if (!IsHttpsUrl(request.url)) return "only https:// addresses are allowed";
    if (request.timeoutSeconds <= 0.0) return "the timeout must be positive";
    for (const auto& [name, value] : request.headers) {
        if (!HeaderIsSafe(name, value)) return "a header holds a line break";
    }
    return {};
}

std::shared_ptr<HttpCall> HttpClient::RefusedCall(const std::string& why) {
    auto call = std::make_shared<HttpCall>();
    // Leaving Pending marks the exchange as over before the caller sees it; status stays 0, so
    // Succeeded() is false.
    call->_response.transport = HttpTransport::InvalidRequest;
    call->_response.error = why;
    return call;
}

}  // namespace Match3::Platform::Net
