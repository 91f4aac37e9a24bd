// Absolute address parsing through curl_url, which follows the same rules as the transfers.
#include "Platform/Net/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace Match3::Platform::Net {

namespace {

// Splits an address into scheme, host and path with libcurl's own parser and gives nothing at the
// first step that fails; ParseAbsoluteUrl owns the parser handle through the deleter, so its early
// returns free it too.
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    // On success libcurl hands over a string the caller must release, hence the copy and curl_free
    // below.
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<UrlParts> ParseAbsoluteUrl(std::string_view url) {
    // curl_url_set reads a C string: an embedded NUL would cut the address short.
    if (url.empty() || url.find('\0') != std::string_view::npos) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    if (!handle) return std::nullopt;
    const std::string text(url);
    // The flag admits schemes this libcurl cannot transfer, so the caller sees which one was
    // given; an address without a scheme still fails here.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    auto scheme = Part(handle.get(), CURLUPART_SCHEME);
    auto host = Part(handle.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    UrlParts parts;
    parts.scheme = Lower(*scheme);
    parts.host = Lower(*host);
    parts.path = Part(handle.get(), CURLUPART_PATH).value_or("/");
    return parts;
}

}  // namespace Match3::Platform::Net
