// The browser half of the HTTP client (fetch) run under node against the loopback servers of
// web-seams-test.mjs: one line per case, "name|transport|status|body", then the exit.
//   node mendrel-web-fetch-check.js GOOD_BASE FOREIGN_BASE NOBODY_BASE
#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/HttpClient.h"

namespace {

using namespace Match3::Platform::Net;

// Sends a fixed list of HTTP requests one at a time and prints a result line for each, driven by
// the Emscripten main loop. The main function fills the list from its arguments and installs Step,
// which pumps the client on each tick, reports a finished call and sends the next. Their shared
// state is a function-local static, because the loop's callback takes no arguments and runs on
// after main has returned.
struct Case {
    std::string name;
    HttpRequest request;
    bool dropAtOnce = false;
};

struct Run {
    HttpClient client;
    std::vector<Case> cases;
    // Already advanced when a call is sent, so the call in flight belongs to next - 1.
    std::size_t next = 0;
    std::shared_ptr<HttpCall> call;
};

Run& State() {
    static Run run;
    return run;
}

HttpRequest Request(const std::string& url, std::size_t cap = 1u << 20, double timeout = 5.0) {
    HttpRequest request;
    request.url = url;
    request.maxReplyBytes = cap;
    request.timeoutSeconds = timeout;
    return request;
}

void Report(const std::string& name, const HttpResponse& response) {
    std::printf("%s|%s|%d|%s\n", name.c_str(), TransportName(response.transport), response.status,
                response.body.substr(0, 64).c_str());
    std::fflush(stdout);
}

void Step() {
    Run& run = State();
    run.client.Pump();
    // One call at a time keeps the output in list order.
    if (run.call && !run.call->Done()) return;
    if (run.call) Report(run.cases[run.next - 1].name, run.call->Response());
    run.call.reset();
    while (run.next < run.cases.size()) {
        Case& c = run.cases[run.next++];
        auto call = run.client.Send(c.request);
        if (c.dropAtOnce) {
            // Gives up the only handle held here, then pumps once; the printed count shows whether
            // the client still runs the request.
            call.reset();
            run.client.Pump();
            std::printf("%s|running %zu\n", c.name.c_str(), run.client.Running());
            continue;
        }
        run.call = std::move(call);
        return;
    }
    // The main loop keeps the runtime alive, so the exit has to be forced.
    emscripten_force_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: mendrel-web-fetch-check GOOD_BASE FOREIGN_BASE NOBODY_BASE\n");
        return 2;
    }
    const std::string good = argv[1];
    HttpRequest post = Request(good + "/echo");
    post.method = HttpRequest::Method::Post;
    // The explicit length of 12 keeps the zero byte and the x behind it; without it the text would
    // end after 10 bytes.
    post.body = std::string("{\"a\":\"\xC3\xA7\"}\0x", 12);
    post.headers = {{"X-Mendrel", "1"}, {"Authorization", "Bearer t0ken"}};
    HttpRequest smuggled = Request(good + "/echo");
    smuggled.headers = {{"X-Bad", "a\r\nX-Injected: 1"}};
    State().cases = {
        {"get", Request(good + "/echo")},
        {"post", post},
        {"error status", Request(good + "/fail")},
        {"certificate of another authority", Request(std::string(argv[2]) + "/echo")},
        {"nobody listening", Request(std::string(argv[3]) + "/echo")},
        {"announced length over the cap", Request(good + "/big", 4096)},
        {"chunked reply over the cap", Request(good + "/big-chunked", 4096)},
        {"exactly at the cap", Request(good + "/big", 5000)},
        {"plain http", Request("http://127.0.0.1:1/echo")},
        {"no scheme", Request("127.0.0.1/echo")},
        {"header with a line break", smuggled},
        {"slow trickle", Request(good + "/trickle", 1u << 20, 0.5)},
        {"dropped call", Request(good + "/trickle"), true},
    };
    // The last argument makes this call return instead of blocking.
    emscripten_set_main_loop(Step, 0, 0);
    return 0;
}
