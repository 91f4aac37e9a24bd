// The browser game's static serving: the page under its content policy, gzip forms to clients that
// take them, caching by content-hashed names, nothing outside the folder, and a folder without a page
// refused at start.
#include <fstream>
#include <optional>

#include "Cli/Options.h"
#include "Http/WebRoot.h"
#include "ServerHarness.h"

namespace Match3::Server::Testing {
namespace {

// Each WebRootTest case gets a fresh temporary folder from SetUp, installs it on a bare route
// table through WebRootServer and compares the replies with what SetUp wrote; no socket, TLS or
// database takes part. The file texts double as markers: "wasm bytes" or "gzip bytes" tells which
// form was sent, and "not served" gives away a leaked file. The folder must hold its page before a
// server is built on it, since installing checks for it. The last two tests need no folder and
// call the name rule and the option parser directly.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The installer alone on a route table, so its routes are seen without the server's layers.
class WebRootServer {
public:
    explicit WebRootServer(const std::filesystem::path& folder) { InstallWebRoot(_router, folder); }
    // An empty result means that no route took the request, which differs from a route that
    // answered with an error status.
    std::optional<Response> Get(const std::string& path, const Headers& headers = {}) {
        Request request;
        request.method = "GET";
        // Decoding comes before routing, so "%2e%2e" meets the routes as "..", just like the plain
        // spelling.
        request.path = DecodeUrl(path, false);
        request.headers = headers;
        Response response;
        if (!_router.Handle(request, response)) return std::nullopt;
        return response;
    }

private:
    Router _router;
};

class WebRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(dir.path() / "index.html", "<!doctype html><title>oyun</title>");
        Write(dir.path() / "mendrel-match.0123456789abcdef0123.wasm", "wasm bytes");
        // The text is not real gzip data: a reply with exactly these bytes shows that the stored
        // file was sent, not one compressed on the fly.
        Write(dir.path() / "mendrel-match.0123456789abcdef0123.wasm.gz", "gzip bytes");
        Write(dir.path() / ".hidden", "not served");
        std::filesystem::create_directories(dir.path() / "sub");
        Write(dir.path() / "sub" / "inner.js", "not served");
    }
    TempDir dir;
};

TEST_F(WebRootTest, ThePageComesUnderItsPolicyAndIsRevalidated) {
    WebRootServer server(dir.path());
    for (const std::string path : {"/mendrel-match/play/", "/mendrel-match/play/index.html"}) {
        const auto reply = server.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200) << path;
        EXPECT_EQ(reply->body, "<!doctype html><title>oyun</title>");
        EXPECT_EQ(HeaderValue(reply->headers, "Content-Type"), "text/html; charset=utf-8");
        EXPECT_EQ(HeaderValue(reply->headers, "Content-Security-Policy"), WebRoot::Policy);
        EXPECT_EQ(HeaderValue(reply->headers, "Cache-Control"), "no-cache");
    }
    // Without the final slash a browser would resolve the page's relative links against
    // /mendrel-match/, hence the redirect.
    const auto bare = server.Get("/mendrel-match/play");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 301);
    EXPECT_EQ(HeaderValue(bare->headers, "Location"), "/mendrel-match/play/");
}

TEST_F(WebRootTest, HashedFilesAreCachedForGoodAndCompressedForClientsThatTakeGzip) {
    WebRootServer server(dir.path());
    const std::string wasm = "/mendrel-match/play/mendrel-match.0123456789abcdef0123.wasm";
    const auto plain = server.Get(wasm);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "wasm bytes");
    EXPECT_EQ(HeaderValue(plain->headers, "Content-Encoding"), "");
    EXPECT_EQ(HeaderValue(plain->headers, "Content-Type"), "application/wasm");
    // 31536000 seconds is 365 days. Such a long life suits a name that carries a content hash,
    // because changed content comes under a new name.
    EXPECT_EQ(HeaderValue(plain->headers, "Cache-Control"), "public, max-age=31536000, immutable");
    // Upper case and second place in the list check that the coding is matched without regard to
    // case or position.
    const auto packed = server.Get(wasm, {{"Accept-Encoding", "br, GZIP"}});
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->body, "gzip bytes");
    EXPECT_EQ(HeaderValue(packed->headers, "Content-Encoding"), "gzip");
    // Vary keeps a shared cache from handing the gzip form to a client that did not ask for it.
    EXPECT_EQ(HeaderValue(packed->headers, "Vary"), "Accept-Encoding");
}

TEST_F(WebRootTest, OnlyTheFolderTopLevelFilesAreServed) {
    WebRootServer server(dir.path());
    for (const std::string path : {"/mendrel-match/play/.hidden", "/mendrel-match/play/sub/inner.js",
                                   "/mendrel-match/play/../mendrel.db", "/mendrel-match/play/%2e%2e/mendrel.db",
                                   "/mendrel-match/play/missing.js",
                                   "/mendrel-match/play/mendrel-match.0123456789abcdef0123.wasm.gz"}) {
        const auto reply = server.Get(path);
        // Not found by any route, or found and refused.
        if (!reply) continue;
        EXPECT_NE(reply->status, 200) << path;
        // Checked apart from the status, so file text inside an error reply fails too.
        EXPECT_EQ(reply->body.find("not served"), std::string::npos) << path;
    }
}

TEST_F(WebRootTest, AFolderWithoutAPageOrNoFolderIsRefusedAtStart) {
    std::filesystem::remove(dir.path() / "index.html");
    Router router;
    EXPECT_THROW(InstallWebRoot(router, dir.path()), std::runtime_error);
    EXPECT_THROW(InstallWebRoot(router, dir.path() / "none"), std::runtime_error);
    // An empty path means no web root is wanted and is accepted, unlike a named folder that is
    // missing.
    EXPECT_NO_THROW(InstallWebRoot(router, {}));
}

TEST(WebRootNames, AContentHashIsAPartOfSixteenHexDigitsOrMoreBeforeTheExtension) {
    // The second row has exactly sixteen digits, the shortest accepted, in upper case; the third
    // shows that further dotted parts may come before the hash.
    const std::pair<const char*, bool> cases[] = {
        {"mendrel-match.0123456789abcdef0123.wasm", true},
        {"page.0123456789ABCDEF.js", true},
        {"a.b.0123456789abcdef.data", true},
        {"index.html", false},
        {"page.0123456789abcde.js", false},     // fifteen digits
        {"page.0123456789abcdefg.js", false},   // not all hexadecimal
        {"mendrel-match.0123456789abcdef0123", false},  // that part is the extension
    };
    for (const auto& [name, hashed] : cases) EXPECT_EQ(WebRoot::HashedName(name), hashed) << name;
}

TEST(WebRootOptions, WebRootNamesTheServedFolder) {
    EXPECT_EQ(Options::Parse({"--web-root", "/srv/oyun"}).server.webRoot, std::filesystem::path("/srv/oyun"));
    // The default is the empty path that InstallWebRoot accepts without a page.
    EXPECT_TRUE(Options::Parse({}).server.webRoot.empty());
    EXPECT_THROW(Options::Parse({"--web-root"}), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::Server::Testing
