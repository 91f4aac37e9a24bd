// Bad request bodies get a clear 4xx; the release manifest is always there and only valid ones publish.
#include "Release/ReleaseStore.h"
#include "ServerFixture.h"
#include "Texts.h"

namespace Match3::Server::Testing {
namespace {

using BodyTest = ServerTest;

TEST_P(BodyTest, BrokenBodiesGetAClearRefusal) {
    const std::string token = client->Register("Deniz42");
    std::string nested;
    // Two hundred openings, a 1 and two hundred closings give well-formed JSON, so the parser
    // really has to deal with the depth.
    for (int i = 0; i < 200; ++i) nested += "{\"a\":";
    nested += "1";
    for (int i = 0; i < 200; ++i) nested += "}";
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // The bytes ff and fe cannot occur in UTF-8. The last row holds 17 KiB of letters against a
    // limit of 16 and gets 413, while the smaller bodies get 400.
    const Case cases[] = {
        {"empty", "", 400},
        {"not JSON", "{action", 400},
        {"an array", "[]", 400},
        {"a string", "\"daily\"", 400},
        {"deeply nested", nested, 400},
        {"not UTF-8", "{\"action\":\"daily\",\"sku\":\"\xff\xfe\",\"id\":\"0123456789abcdef0123456789abcdef\"}", 400},
        {"a number for a text", "{\"action\":5,\"id\":\"0123456789abcdef0123456789abcdef\"}", 400},
        {"over 16 KiB", "{\"action\":\"" + std::string(17 * 1024, 'a') + "\"}", 413},
    };
    for (const auto& c : cases) {
        const Reply reply = client->PostRaw("action", c.body, token);
        EXPECT_EQ(reply.status, c.status) << c.name;
    }
    // Sent without a token and made of spaces alone: the size is reported first, before anything
    // is said about the content.
    EXPECT_EQ(client->PostRaw("auth/login", std::string(20 * 1024, ' ')).Error(), Texts::BodyTooLarge);
    // The declared encoding decides: the two letters are neither gzip nor JSON, yet the answer is
    // 415 and not the 400 for broken JSON.
    const Reply gzip = client->Raw("POST", "/mendrel-match/api/index.php?route=action", "xx",
                                   {{"Authorization", "Bearer " + token}, {"Content-Encoding", "gzip"}});
    EXPECT_EQ(gzip.status, 415);
    const Reply header = client->Raw("GET", "/mendrel-match/api/index.php?route=me", "",
                                     {{"Authorization", "Bearer " + token}, {"X-Padding", std::string(10000, 'a')}});
    EXPECT_EQ(header.status, 400);
    // No token is sent, and the length of the address is still what gets reported.
    const Reply uri = client->Raw("GET", "/mendrel-match/api/index.php?route=me&x=" + std::string(9000, 'a'));
    EXPECT_EQ(uri.status, 414);
    // None of the refused bodies was carried out, so the balance is the starting one.
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 100);
    // The server still answers normally afterwards.
    EXPECT_EQ(client->Get("me", token).status, 200);
}

// Before anything is published the route answers with a built-in manifest, made from the build's
// own version and code 1. That default must pass the same check as published ones, hence the call
// to Problem.
TEST_P(BodyTest, TheReleaseManifestIsAlwaysPublished) {
    const Reply first = client->Raw("GET", "/mendrel-match/release.json?t=1767225600");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["version"], MENDREL_VERSION);
    EXPECT_EQ(first.body["versionCode"], 1);
    EXPECT_FALSE(ReleaseStore::Problem({first.body["version"], first.body["apkUrl"], "", 1}, "127.0.0.1"));

    ReleaseStore::Publish(*db, {"1.2.3", "https://127.0.0.1:8443/mendrel-match/releases/game-1.2.3.APK", "Yeni", 42},
                          "127.0.0.1", 0, Start);
    const Reply second = client->Raw("GET", "/mendrel-match/release.json?t=5");
    // The whole body is compared, so the published manifest replaces the default entirely. The
    // different t value in the query plays no part.
    EXPECT_EQ(second.body, (nlohmann::json{{"version", "1.2.3"},
                                           {"apkUrl", "https://127.0.0.1:8443/mendrel-match/releases/game-1.2.3.APK"},
                                           {"notes", "Yeni"},
                                           {"versionCode", 42}}));
}

MENDREL_BACKENDS(BodyTest);

TEST(ReleaseStoreTest, OnlyManifestsTheGameAcceptsArePublished) {
    const std::string host = "oyun.example.com";
    const std::string good = "https://oyun.example.com/mendrel-match/releases/mendrel-1.2.apk";
    struct Case {
        std::string version;
        std::string url;
        bool valid;
    };
    // A version needs two to four numeric parts, so "2", "1.2.3.4.5", "1.x" and "1..2" fail. The
    // host must match as a whole, ignoring case: "oyun.example.com.evil.com" merely begins with it
    // and fails, while an explicit port 443 passes. The path must stay inside the releases folder
    // and end in a named .apk, in any case.
    const Case cases[] = {
        {"1.2", good, true},
        {"1.2.3.4", good, true},
        {"1.10.0", "https://OYUN.example.com:443/mendrel-match/releases/a.ApK", true},
        {"2", good, false},
        {"1.2.3.4.5", good, false},
        {"1.x", good, false},
        {"1..2", good, false},
        {"1.2", "http://oyun.example.com/mendrel-match/releases/a.apk", false},
        {"1.2", "https://other.example.com/mendrel-match/releases/a.apk", false},
        {"1.2", "https://oyun.example.com.evil.com/mendrel-match/releases/a.apk", false},
        {"1.2", "https://user@oyun.example.com/mendrel-match/releases/a.apk", false},
        {"1.2", "https://oyun.example.com/mendrel-match/releases/a.zip", false},
        {"1.2", "https://oyun.example.com/downloads/a.apk", false},
        {"1.2", "https://oyun.example.com/mendrel-match/releases/../admin/a.apk", false},
        {"1.2", "https://oyun.example.com/mendrel-match/releases/.apk", false},
    };
    for (const auto& c : cases) {
        // Problem returns a reason or nothing, so an empty result is what counts as valid.
        EXPECT_EQ(!ReleaseStore::Problem({c.version, c.url, "", 1}, host).has_value(), c.valid) << c.version << " " << c.url;
    }
}

}  // namespace
}  // namespace Match3::Server::Testing
