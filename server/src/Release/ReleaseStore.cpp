// Release manifests.
#include "Release/ReleaseStore.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Match3::Server {

namespace {

// Walks the text from dot to dot. "1.2.3" yields three parts and passes; "7" has too few, and
// "1..2" and "1." fail on an empty part. Nine digits at most keep each part within a 32-bit
// integer.
bool ValidVersion(const std::string& text) {
    int parts = 0;
    std::size_t start = 0;
    for (;;) {
        const auto dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            return false;
        }
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts >= 2 && parts <= 4;
}

std::string Lower(std::string text) {
    // The cast is needed because std::tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

nlohmann::json ReleaseJson(const ReleaseInfo& r) {
    return {{"version", r.version}, {"apkUrl", r.apkUrl}, {"notes", r.notes}, {"versionCode", r.versionCode}};
}

std::optional<std::string> ReleaseStore::Problem(const ReleaseInfo& r, const std::string& publicHost) {
    if (!ValidVersion(r.version)) return "version must be 2 to 4 dot-separated numbers";
    const std::string scheme = "https://";
    if (!r.apkUrl.starts_with(scheme)) return "the package address must start with https://";
    const std::string rest = r.apkUrl.substr(scheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return "the package address has no path";
    std::string authority = rest.substr(0, slash);
    if (authority.find('@') != std::string::npos) return "the package address may not carry a user name";
    std::string host = authority;
    // Brackets are tested first because an IPv6 address has colons that the port split would
    // misread: [::1]:8443 gives ::1, the unbracketed form publicHost uses.
    if (!host.empty() && host.front() == '[') {
        host = host.substr(1, host.find(']') - 1);
    } else if (const auto colon = host.rfind(':'); colon != std::string::npos) {
        // The port is dropped and not compared, so a package may be on another port of the same
        // host.
        host.resize(colon);
    }
    if (Lower(host) != Lower(publicHost)) return "the package must be on this server's host, " + publicHost;
    std::string path = rest.substr(slash);
    // The query and fragment go before the path checks, so an address ending in ?x=.apk does not
    // count as a package.
    if (const auto cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
    if (!path.starts_with(PackagePath)) return std::string("the package must be under ") + PackagePath;
    if (path.find("..") != std::string::npos) return "the package path may not contain ..";
    // The length test demands a name before the extension: the prefix has 24 characters, so a bare
    // ".apk" (28) fails and "a.apk" (29) passes.
    if (!Lower(path).ends_with(".apk") || path.size() <= std::string(PackagePath).size() + 4)
        return "the package path must end in .apk";
    if (r.versionCode < 0) return "the version code may not be negative";
    return std::nullopt;
}

void ReleaseStore::Publish(DbConnection& db, const ReleaseInfo& r, const std::string& publicHost,
                           std::int64_t actorId, std::int64_t now) {
    // Validation comes before the transaction, so an invalid manifest touches no table.
    if (auto problem = Problem(r, publicHost)) throw std::invalid_argument(*problem);
    // One transaction covers both inserts, so a release and its audit entry are committed
    // together.
    Transaction transaction(db);
    db.Execute("INSERT INTO releases (version, apk_url, notes, version_code, published_at) VALUES ($1, $2, $3, $4, $5)",
               {r.version, r.apkUrl, r.notes, r.versionCode, now});
    db.Execute("INSERT INTO audit (at, actor_id, account_id, what, detail) VALUES ($1, $2, NULL, 'publish-release', $3)",
               {now, actorId > 0 ? DbValue{actorId} : DbValue{nullptr}, ReleaseJson(r).dump()});
    transaction.Commit();
}

std::optional<ReleaseInfo> ReleaseStore::Latest(DbConnection& db) {
    // The highest id wins, not the highest version: publishing 1.2 after 1.3 makes 1.2 the latest.
    auto row = db.QueryOne("SELECT version, apk_url, notes, version_code FROM releases ORDER BY id DESC LIMIT 1");
    if (!row) return std::nullopt;
    return ReleaseInfo{row->Text(0), row->Text(1), row->Text(2), row->Int(3)};
}

// Any stored release ends this at once, so restarts, even with a newer build, add nothing.
void ReleaseStore::EnsureOne(DbConnection& db, const std::string& publicHost, int port, std::int64_t now) {
    if (Latest(db)) return;
    const std::string version = MENDREL_VERSION;
    // Brackets an IPv6 host for the address; Problem removes them again before comparing.
    std::string host = publicHost.find(':') != std::string::npos ? "[" + publicHost + "]" : publicHost;
    ReleaseInfo first{version,
                      "https://" + host + ":" + std::to_string(port) + PackagePath + "mendrel-match-" + version + ".apk",
                      "", 1};
    // The default passes the same validation, so a build version outside the accepted form makes
    // this throw and Bind fail.
    Publish(db, first, publicHost, 0, now);
}

}  // namespace Match3::Server
