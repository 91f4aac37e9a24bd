// The release check: the manifest request, its validation and the version order.
#include "Data/ReleaseClient.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

#include "Core/WeakSlot.h"
#include "Data/ServerSettings.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/Url.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/System/Browser.h"
#include "Platform/System/UtcClock.h"
#include "Platform/System/Version.h"

namespace Match3::Data {

namespace {

// The process's one client.
using CurrentClient = Core::WeakSlot<ReleaseClient>;

// Parts of a version, -1 for the missing ones; nothing when the text is not a version.
std::optional<std::array<long long, 4>> ParseVersion(std::string_view text) {
    // With -1 as filler, "1.12" becomes {1, 12, -1, -1}, which still differs from "1.12.0".
    std::array<long long, 4> parts{-1, -1, -1, -1};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view piece = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // The count is tested before anything is stored, so a fifth part is refused instead of
        // written past the array. An empty piece covers "", "1..2" and a trailing dot. The digit
        // test also keeps out a minus sign, which from_chars would accept and which could imitate
        // the -1 marker.
        if (count == parts.size() || piece.empty() ||
            !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        long long value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // With digits only, what can still fail is a number too large for long long; the whole
        // text is then refused.
        if (ec != std::errc() || ptr != piece.data() + piece.size()) return std::nullopt;
        parts[count++] = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return parts;
}

bool EndsWithApk(const std::string& path) {
    constexpr std::string_view suffix = ".apk";
    // Without this test the iterator below would start before the beginning of a short path.
    if (path.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), path.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string Installed() { return std::string(Platform::VersionText()); }

}  // namespace

void ReleaseClient::Boot(Platform::Engine& engine) {
    if (Current()) return;
    engine.PersistentScene().CreateObject(ObjectName)->AddComponent<ReleaseClient>();
}

std::shared_ptr<ReleaseClient> ReleaseClient::Current() {
    auto client = CurrentClient::Current();
    // A client that is no longer alive counts as none even while something still holds it, so Boot
    // can create another.
    return client && client->IsAlive() ? client : nullptr;
}

bool ReleaseClient::IsNewer(std::string_view remote, std::string_view local) {
    const auto r = ParseVersion(remote);
    const auto l = ParseVersion(local);
    if (!r || !l) return false;
    // Arrays compare part by part as numbers: 1.10 beats 1.9 because 10 > 9, where a text
    // comparison would say the opposite.
    return *r > *l;  // a missing part (-1) sorts below any present one
}

bool ReleaseClient::Acceptable(const ReleaseInfo& manifest, const std::string& host) {
    if (!ParseVersion(manifest.version)) return false;
    const auto url = Platform::Net::ParseAbsoluteUrl(manifest.apkUrl);
    return url && url->scheme == "https" && !host.empty() && url->host == host && EndsWithApk(url->path);
}

// An accepted manifest may name the installed version or an older one, so having `latest` is not
// enough.
bool ReleaseClient::Available() const { return latest && IsNewer(latest->version, Platform::VersionText()); }

void ReleaseClient::Awake() {
    // A second client removes itself before it registers or sends anything, leaving the first in
    // place.
    if (Current()) {
        Destroy();
        return;
    }
    CurrentClient::Register(Self<ReleaseClient>());
    GetEngine().DontDestroyOnLoad(Object().shared_from_this());
    Check();
}

void ReleaseClient::OnDestroy() {
    // Only the registered client empties the slot, so a duplicate's end leaves the real one
    // reachable. The slot is asked directly because ReleaseClient::Current hides a client that is
    // no longer alive.
    if (CurrentClient::Current().get() == this) CurrentClient::Register({});
}

void ReleaseClient::Update() {
    auto& engine = GetEngine();
    // A focus gain before `nextCheck` is dropped, not postponed: after a check that ended at 100
    // s, one at 900 s does nothing and one at 1001 s checks.
    if (engine.GetInput().FocusGainedThisFrame() && engine.GetTime().RealTime() > nextCheck) Check();
}

void ReleaseClient::Check() {
    // One request runs at a time. `nextCheck` is not consulted here, so a check on demand ignores
    // the waiting time.
    if (checking) return;
    checking = true;
    const ServerSettings& settings = ServerSettings::Current();
    Platform::Net::HttpRequest request;
    request.url = settings.address + ManifestPath + std::to_string(Platform::UtcClock::Current().UnixSeconds());
    request.timeoutSeconds = TimeoutSeconds;
    request.maxReplyBytes = MaxManifestBytes;
    request.extraAuthority = settings.authorityFile;
    auto call = GetEngine().Http().Send(std::move(request));
    // The host is copied when the request is sent, so the reply is judged against the server it
    // was asked from even if the settings change meanwhile.
    GetEngine().StartRoutine(Handle<ReleaseClient>(), [this, call, host = settings.Host()]() {
        if (!call->Done()) return true;
        // Both are set ahead of every exit below, so a failed check also frees the next one and
        // starts the waiting time.
        checking = false;
        nextCheck = GetEngine().GetTime().RealTime() + RecheckSeconds;
        const auto& response = call->Response();
        // Past the cap the server did answer; what it sent is no manifest of ours.
        if (response.transport == Platform::Net::HttpTransport::TooLarge) {
            Platform::Log::Warning("[ReleaseClient] The release manifest is larger than any manifest of ours.");
            status = Unreadable;
            return false;
        }
        // Failures leave `latest` alone, so a release found by an earlier check stays on offer.
        if (!response.Succeeded()) {
            status = "Surum kontrolu icin baglanti gerekli. Kurulu: " + Installed();
            return false;
        }
        std::string error;
        const auto manifest = Platform::JsonMapper::FromJson<ReleaseInfo>(response.body, error);
        if (!manifest) {
            Platform::Log::Warning("[ReleaseClient] The release manifest is not readable: " + error);
            status = Unreadable;
            return false;
        }
        if (Acceptable(*manifest, host)) {
            latest = *manifest;
        } else {
            Platform::Log::Warning("[ReleaseClient] Ignoring a release manifest that does not point to this server's package.");
        }
        // Available is true only when `latest` is set, which makes the dereference valid.
        status = Available() ? "Yeni surum: " + latest->version : "En yeni surum kurulu: " + Installed();
        return false;
    });
}

void ReleaseClient::Download() {
    // The check started here opens nothing when it ends; Download has to be called again.
    if (!latest) {
        Check();
        return;
    }
    browser.Open(latest->apkUrl);
}

}  // namespace Match3::Data
