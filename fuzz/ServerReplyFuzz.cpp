// Feeds arbitrary bytes to what the game reads from its web server: the account reply, the cached
// profile, the release manifest with its address and version checks. Nothing may throw or crash; an
// accepted manifest must name a version that parses and an https package on the game's host.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Data/AccountRecords.h"
#include "Data/ReleaseClient.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Match3;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Platform::JsonMapper::FromJson<Data::AccountReply>(text);
    (void)Platform::JsonMapper::FromJson<Data::GuestCache>(text);
    if (const auto manifest = Platform::JsonMapper::FromJson<Data::ReleaseInfo>(text)) {
        if (Data::ReleaseClient::Acceptable(*manifest, "127.0.0.1")) {
            const auto url = Platform::Net::ParseAbsoluteUrl(manifest->apkUrl);
            if (!url || url->scheme != "https" || url->host != "127.0.0.1") std::abort();
            // A version that parses is never newer than itself.
            if (Data::ReleaseClient::IsNewer(manifest->version, manifest->version)) std::abort();
        }
    }
    const std::size_t cut = text.find('\n');
    if (cut != std::string_view::npos) {
        const auto a = text.substr(0, cut);
        const auto b = text.substr(cut + 1);
        // The order is strict: never newer both ways.
        if (Data::ReleaseClient::IsNewer(a, b) && Data::ReleaseClient::IsNewer(b, a)) std::abort();
    }
    return 0;
}
