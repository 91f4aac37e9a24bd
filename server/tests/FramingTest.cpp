// Request framing over raw TLS connections: every smuggling attempt is refused and closes the connection
// with the hidden request never run, while honest pipelining is answered in order.
#include "RawConnection.h"
#include "ServerFixture.h"

namespace Match3::Server::Testing {
namespace {

using namespace std::chrono_literals;

// Adds a signed-in player and a ready-made purchase to the server fixture. A test places the
// purchase where the server must not run it, then asks the database whether its id was recorded.
class FramingTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the client
        // would be used on a backend that was never set up.
        if (IsSkipped()) return;
        token = client->Register("Deniz42");
    }

    // The request an attacker hides in a body: a purchase under its own action id.
    std::string Hidden(const std::string& id) const {
        // The request is complete and carries a valid token and an exact length. If the server
        // ever read it as a request it would succeed, so an unused id proves it was not run.
        const std::string body = R"({"action":"buy","sku":"rocket","id":")" + id + "\"}";
        return "POST /mendrel-match/api/index.php?route=action HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
               token + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    }

    // An action that ran leaves its id in the table, even when its answer never reached the
    // connection.
    bool IdUsed(const std::string& id) {
        return db->QueryOne("SELECT COUNT(*) FROM actions WHERE action_id = $1", {id})->Int(0) > 0;
    }

    std::string token;
};

TEST_P(FramingTest, SmugglingAttemptsAreRefusedAndCloseTheConnection) {
    const std::string me = "/mendrel-match/api/index.php?route=me";
    const std::string action = "/mendrel-match/api/index.php?route=action";
    struct Case {
        const char* name;
        // The front request; `{hidden}` stands for the hidden request, `{n}` for its length.
        std::string front;
        int status;
    };
    // In "two lengths" the first value ends the body after "{}" and the second takes in the hidden
    // request too, so the two readings disagree. In "chunked and a length" both agree, as
    // "0\r\n\r\n" is 5 bytes, and it is refused all the same. The last two cases are proper
    // requests that end the connection: they get 200, and what follows them must be ignored.
    const Case cases[] = {
        {"a GET with a body", "GET " + me + " HTTP/1.1\r\nHost: x\r\nContent-Length: {n}\r\n\r\n{hidden}", 400},
        {"two lengths", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: {n2}\r\n\r\n{}{hidden}", 400},
        {"two equal lengths", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Length: {n}\r\nContent-Length: {n}\r\n\r\n{hidden}", 400},
        {"a list of lengths", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Length: {n}, {n}\r\n\r\n{hidden}", 400},
        {"chunked", "POST " + action + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n{hidden}", 411},
        {"chunked and a length", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n{hidden}", 400},
        {"another coding", "POST " + action + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: identity\r\n\r\n{hidden}", 411},
        {"over 1 MiB", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n{hidden}", 413},
        {"a length that is not a number", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n{hidden}", 400},
        {"a signed length", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Length: +{n}\r\n\r\n{hidden}", 400},
        {"a compressed body", "POST " + action + " HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: {n}\r\n\r\n{hidden}", 415},
        {"a NUL in the query", "GET /mendrel-match/api/index.php?route=me%00x HTTP/1.1\r\nHost: x\r\n\r\n{hidden}", 400},
        {"Connection: close", "GET " + me + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\nConnection: close\r\n\r\n{hidden}", 200},
        {"HTTP/1.0 without keep-alive", "GET " + me + " HTTP/1.0\r\nAuthorization: Bearer " + token + "\r\n\r\n{hidden}", 200},
    };
    for (const auto& c : cases) {
        const std::string id = NewId();
        const std::string hidden = Hidden(id);
        std::string payload = c.front;
        const auto put = [&](const std::string& key, const std::string& value) {
            // Replaces each occurrence, since some cases use {n} twice. The loop ends because no
            // value contains its own key.
            for (std::size_t at; (at = payload.find(key)) != std::string::npos;) payload.replace(at, key.size(), value);
        };
        // Two more than the hidden request, for the "{}" that stands before it in that case.
        put("{n2}", std::to_string(hidden.size() + 2));
        put("{n}", std::to_string(hidden.size()));
        put("{hidden}", hidden);
        // Each case needs a new connection, as the server is expected to close it.
        RawConnection raw(server->port(), server->caFile());
        ASSERT_TRUE(raw.ok()) << c.name;
        ASSERT_TRUE(raw.Send(payload)) << c.name;
        const std::string reply = raw.ReadUntilClosed(5s);
        EXPECT_TRUE(raw.closed()) << c.name << ": the connection stayed open";
        // Exactly one status: a second would mean that the hidden request was answered as well.
        EXPECT_EQ(Statuses(reply), std::vector<int>{c.status}) << c.name << ":\n" << reply;
        EXPECT_FALSE(IdUsed(id)) << c.name << ": the hidden request ran";
    }
    // The starting balance. A rocket costs 10, so one hidden purchase would leave 90.
    EXPECT_EQ(Read(*db, "Deniz42").diamonds, 100);
    EXPECT_EQ(client->Get("me", token).status, 200);
}

TEST_P(FramingTest, PipelinedRequestsAreAnsweredInOrder) {
    const std::string first = NewId();
    const std::string second = NewId();
    const std::string me = "GET /mendrel-match/api/index.php?route=me HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    // An unknown path must not end the connection: the purchase after it still has to run.
    const std::string missing = "GET /mendrel-match/nothing HTTP/1.1\r\nHost: x\r\n\r\n";
    // It carries no token, so it is answered 401, and it asks to close, which makes it the last
    // one answered.
    const std::string last = "GET /mendrel-match/api/index.php?route=me HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    RawConnection raw(server->port(), server->caFile());
    ASSERT_TRUE(raw.ok());
    // All in one write: the server answers each in turn, and nothing after the closing request.
    ASSERT_TRUE(raw.Send(Hidden(first) + me + missing + Hidden(second) + last + Hidden(NewId())));
    const std::string reply = raw.ReadUntilClosed(10s);
    EXPECT_TRUE(raw.closed());
    // Five statuses for six requests, in the order sent; the purchase after the closing request
    // gets none.
    EXPECT_EQ(Statuses(reply), (std::vector<int>{200, 200, 404, 200, 401})) << reply;
    EXPECT_TRUE(IdUsed(first));
    EXPECT_TRUE(IdUsed(second));
    // Two rockets, from the first and second ids; a third would come from the purchase sent after
    // the close.
    EXPECT_EQ(Read(*db, "Deniz42").inventory.rocket, 2);
}

MENDREL_BACKENDS(FramingTest);

}  // namespace
}  // namespace Match3::Server::Testing
