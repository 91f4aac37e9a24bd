// Finds out whether a newer build has been published on the game's web server (its release
// manifest) and opens the download of that package in the browser. Checks at start-up, on returning
// to the application at most every 15 minutes, and on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "Platform/Scene/Component.h"
#include "Platform/System/Browser.h"

namespace Match3::Platform {
class Engine;
}

namespace Match3::Data {

// The release manifest.
struct ReleaseInfo {
    std::string version;
    std::string apkUrl;
    std::string notes;
    std::int32_t versionCode = 0;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"version", &ReleaseInfo::version}, std::pair{"apkUrl", &ReleaseInfo::apkUrl},
                               std::pair{"notes", &ReleaseInfo::notes},
                               std::pair{"versionCode", &ReleaseInfo::versionCode});
    }
};

class ReleaseClient : public Platform::Component {
public:
    static constexpr const char* ObjectName = "Mendrel Release Check";
    static constexpr const char* ManifestPath = "/mendrel-match/release.json?t=";
    static constexpr double TimeoutSeconds = 12.0;
    static constexpr double RecheckSeconds = 900.0;
    static constexpr std::size_t MaxManifestBytes = 64u << 10;

    static constexpr const char* Checking = "Surum kontrol ediliyor...";
    static constexpr const char* Unreadable = "Surum bilgisi alinamadi.";

    static void Boot(Platform::Engine& engine);
    static std::shared_ptr<ReleaseClient> Current();

    // Version texts of two to four dotted non-negative decimal parts; a missing part is lower than
    // any present one (1.2 < 1.2.0). False when either does not parse.
    static bool IsNewer(std::string_view remote, std::string_view local);
    // Whether a manifest may be offered: a version that parses and an https ".apk" (any case) address
    // on `host`.
    static bool Acceptable(const ReleaseInfo& manifest, const std::string& host);

    const std::optional<ReleaseInfo>& Latest() const { return latest; }
    const std::string& Status() const { return status; }
    bool IsChecking() const { return checking; }
    bool Available() const;

    void Check();
    // Opens the known newer package in the browser, else checks.
    void Download();
    // The opener Download uses (tests put a harmless one in place).
    void SetBrowser(Platform::Browser opener) { browser = std::move(opener); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::optional<ReleaseInfo> latest;
    std::string status = Checking;
    bool checking = false;
    double nextCheck = 0.0;
    Platform::Browser browser;
};

}  // namespace Match3::Data
