// The browser game's static serving: the page under its content policy, gzip forms to clients that
// take them, caching by content-hashed names, nothing outside the folder, and a folder without a page
// refused at start.
#include <chrono>
#include <fstream>
#include <thread>

#include "Cli/Options.h"
#include "Http/WebRoot.h"
#include "ServerHarness.h"

namespace Match3::Server::Testing {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The installer alone on a plain loopback server, so the routes are seen without the API's layers.
class WebRootServer {
public:
    explicit WebRootServer(const std::filesystem::path& folder) {
        InstallWebRoot(_http, folder);
        _port = _http.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _http.listen_after_bind(); });
        while (!_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WebRootServer() {
        _http.stop();
        _thread.join();
    }
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", _port);
        client.set_decompress(false);
        return client.Get(path, headers);
    }

private:
    httplib::Server _http;
    int _port = 0;
    std::thread _thread;
};

class WebRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(dir.path() / "index.html", "<!doctype html><title>oyun</title>");
        Write(dir.path() / "mendrel-match.0123456789abcdef0123.wasm", "wasm bytes");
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
        EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_EQ(reply->get_header_value("Content-Security-Policy"), WebRoot::Policy);
        EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache");
    }
    const auto bare = server.Get("/mendrel-match/play");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 301);
    EXPECT_EQ(bare->get_header_value("Location"), "/mendrel-match/play/");
}

TEST_F(WebRootTest, HashedFilesAreCachedForGoodAndCompressedForClientsThatTakeGzip) {
    WebRootServer server(dir.path());
    const std::string wasm = "/mendrel-match/play/mendrel-match.0123456789abcdef0123.wasm";
    const auto plain = server.Get(wasm);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "wasm bytes");
    EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
    EXPECT_EQ(plain->get_header_value("Content-Type"), "application/wasm");
    EXPECT_EQ(plain->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
    const auto packed = server.Get(wasm, {{"Accept-Encoding", "br, GZIP"}});
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->body, "gzip bytes");
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");
}

TEST_F(WebRootTest, OnlyTheFolderTopLevelFilesAreServed) {
    WebRootServer server(dir.path());
    for (const std::string path : {"/mendrel-match/play/.hidden", "/mendrel-match/play/sub/inner.js",
                                   "/mendrel-match/play/../mendrel.db", "/mendrel-match/play/%2e%2e/mendrel.db",
                                   "/mendrel-match/play/missing.js",
                                   "/mendrel-match/play/mendrel-match.0123456789abcdef0123.wasm.gz"}) {
        const auto reply = server.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_NE(reply->status, 200) << path;
        EXPECT_EQ(reply->body.find("not served"), std::string::npos) << path;
    }
}

TEST_F(WebRootTest, AFolderWithoutAPageOrNoFolderIsRefusedAtStart) {
    std::filesystem::remove(dir.path() / "index.html");
    httplib::Server http;
    EXPECT_THROW(InstallWebRoot(http, dir.path()), std::runtime_error);
    EXPECT_THROW(InstallWebRoot(http, dir.path() / "none"), std::runtime_error);
    EXPECT_NO_THROW(InstallWebRoot(http, {}));
}

TEST(WebRootNames, AContentHashIsAPartOfSixteenHexDigitsOrMoreBeforeTheExtension) {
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
    EXPECT_TRUE(Options::Parse({}).server.webRoot.empty());
    EXPECT_THROW(Options::Parse({"--web-root"}), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::Server::Testing
