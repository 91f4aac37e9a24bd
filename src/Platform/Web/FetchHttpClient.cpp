// HttpClient in the browser: each exchange is one fetch() with an abort controller for its time
// limit, kept in a table on the JavaScript side; Pump() reads the finished ones into their calls on
// the main thread, so a frame never waits on the network. The browser verifies certificates itself
// and trusts its own authorities; an extra authority file has no meaning there.
#include "Platform/Net/HttpClient.h"

#include <emscripten.h>

#include <string>

#include "Platform/Net/RequestChecks.h"

// The header's transfer-set handle belongs to the desktop's libcurl half.
#pragma clang diagnostic ignored "-Wunused-private-field"

namespace Match3::Platform::Net {
namespace {

// The states a fetch entry reports; the numbers are shared with the JavaScript below.
enum FetchState : int { InFlight = 0, Replied = 1, Unreachable = 2, Overran = 3, Refused = 4, Expired = 5, Gone = 6 };

// Starts a fetch; `headers` is "name\nvalue\n" pairs. Returns the entry's number.
EM_JS(int, mendrel_fetch_start,
      (const char* method, const char* url, const char* headers, const char* body, int bodyLength, double timeoutMs,
       double cap),
      {
          const table = Module.mendrelFetches || (Module.mendrelFetches = {next : 1, entries : {}});
          const id = table.next++;
          const entry = {state : 0, status : 0, body : null, error : "", controller : new AbortController()};
          table.entries[id] = entry;
          const lines = UTF8ToString(headers).split("\n");
          const sent = new Headers();
          for (let i = 0; i + 1 < lines.length; i += 2) sent.append(lines[i], lines[i + 1]);
          const init = {
              method : UTF8ToString(method),
              headers : sent,
              signal : entry.controller.signal,
              redirect : "manual",
              cache : "no-store",
              credentials : "omit"
          };
          if (init.method === "POST") init.body = HEAPU8.slice(body, body + bodyLength);
          entry.timer = setTimeout(function() {
              // Set before the abort, because the abort rejects the pending fetch or read and the
              // catch handler below tells a timeout from a network failure by this flag alone.
              entry.expired = true;
              entry.controller.abort();
          }, timeoutMs);
          const finish = function(state, error) {
              clearTimeout(entry.timer);
              // The first outcome wins: once the state has left 0, a later call changes neither
              // the state nor the error text.
              if (entry.state === 0) {
                  entry.state = state;
                  entry.error = error || "";
              }
          };
          fetch(UTF8ToString(url), init)
              .then(async function(reply) {
                  // With manual redirects the browser hands over an opaque reply whose status and
                  // target cannot be read, so it is reported as refused before a status is stored.
                  if (reply.type === "opaqueredirect") return finish(4, "redirects are not followed");
                  // Stored before the body is read, so a reply that later proves too large still
                  // has its status.
                  entry.status = reply.status;
                  // A reply may have no body stream; the loop is then skipped and the body becomes
                  // an empty array.
                  const reader = reply.body ? reply.body.getReader() : null;
                  const parts = [];
                  let size = 0;
                  while (reader) {
                      const part = await reader.read();
                      if (part.done) break;
                      size += part.value.length;
                      // The running total is checked before the part is kept, so at most `cap`
                      // bytes are ever collected. With a cap of 10, parts of 6 and 5 bytes stop at
                      // the second (11), while 6 and 4 pass.
                      if (size > cap) {
                          entry.controller.abort();
                          return finish(3, "the reply is larger than " + cap + " bytes");
                      }
                      parts.push(part.value);
                  }
                  const whole = new Uint8Array(size);
                  let at = 0;
                  for (const part of parts) {
                      whole.set(part, at);
                      at += part.length;
                  }
                  // The body must be in place before finish(1), since state 1 is what tells the
                  // C++ side that it may be copied.
                  entry.body = whole;
                  finish(1);
              })
              .catch(function(error) {
                  // Both the timer and a drop end in an abort, which arrives here as an ordinary
                  // rejection; the flags set beforehand decide between 5, 6 and 2.
                  if (entry.expired) return finish(5, "the time limit ran out");
                  finish(entry.cancelled ? 6 : 2, String(error && error.message || error));
              });
          return id;
      });

// An unknown number reads as 6 (Gone). The accessors below index the entry without that check, so
// they may be called only between the start of a fetch and its drop.
EM_JS(int, mendrel_fetch_state, (int id), {
    const entry = Module.mendrelFetches && Module.mendrelFetches.entries[id];
    return entry ? entry.state : 6;
});
EM_JS(int, mendrel_fetch_status, (int id), { return Module.mendrelFetches.entries[id].status; });
EM_JS(int, mendrel_fetch_body_length, (int id), {
    const body = Module.mendrelFetches.entries[id].body;
    return body ? body.length : 0;
});
// `out` must have room for the length reported by mendrel_fetch_body_length; nothing is checked
// here.
EM_JS(void, mendrel_fetch_copy_body, (int id, char* out), {
    const body = Module.mendrelFetches.entries[id].body;
    if (body) HEAPU8.set(body, out);
});
EM_JS(int, mendrel_fetch_error_length, (int id), {
    return lengthBytesUTF8(Module.mendrelFetches.entries[id].error);
});
EM_JS(void, mendrel_fetch_copy_error, (int id, char* out, int size), {
    stringToUTF8(Module.mendrelFetches.entries[id].error, out, size);
});
// Forgets the entry, aborting it first when it still runs.
EM_JS(void, mendrel_fetch_drop, (int id), {
    const table = Module.mendrelFetches;
    const entry = table && table.entries[id];
    if (!entry) return;
    if (entry.state === 0) {
        // The pending promise still holds the entry after it leaves the table, so its rejection
        // finds this flag and settles as cancelled.
        entry.cancelled = true;
        clearTimeout(entry.timer);
        entry.controller.abort();
    }
    delete table.entries[id];
});

// Gone falls to the default. InFlight would too, but Pump() skips entries in that state before
// Finish() is reached.
HttpTransport TransportOf(int state) {
    switch (state) {
        case Replied: return HttpTransport::Ok;
        case Unreachable: return HttpTransport::ConnectFailed;
        case Overran: return HttpTransport::TooLarge;
        case Refused: return HttpTransport::Failed;
        case Expired: return HttpTransport::TimedOut;
        default: return HttpTransport::Cancelled;
    }
}

}  // namespace

// The call is held weakly: the caller owns it, and letting go of it is how an exchange is given
// up, which Pump() notices.
struct HttpClient::Transfer {
    int id = 0;
    std::weak_ptr<HttpCall> call;
};

HttpClient::HttpClient() = default;

// Calls that are still held get a cancelled response before their fetch is aborted; removing from
// the back avoids shifting the others.
HttpClient::~HttpClient() {
    while (!_transfers.empty()) {
        if (auto call = _transfers.back()->call.lock()) {
            call->_response.transport = HttpTransport::Cancelled;
            call->_response.error = "client shut down";
        }
        Remove(_transfers.size() - 1);
    }
}

std::shared_ptr<HttpCall> HttpClient::Send(HttpRequest request) {
    // A refused request starts no fetch and never enters the transfer list.
    if (const std::string why = RefusalOf(request); !why.empty()) return RefusedCall(why);
    auto call = std::make_shared<HttpCall>();
    std::string headers;
    for (const auto& [name, value] : request.headers) {
        // Each pair ends in a newline, so one header "A: 1" becomes "A\n1\n" and splits into "A",
        // "1" and an empty piece, which the loop in the JavaScript leaves out.
        headers += name + "\n" + value + "\n";
    }
    const bool post = request.method == HttpRequest::Method::Post;
    // A body sent as bytes makes the browser announce no type of its own, as on the desktop.
    auto transfer = std::make_unique<Transfer>();
    transfer->call = call;
    // The strings are decoded and a POST body is copied out of the heap before this returns, so
    // `request` may be destroyed while the fetch runs. The time limit goes from seconds to
    // milliseconds.
    transfer->id = mendrel_fetch_start(post ? "POST" : "GET", request.url.c_str(), headers.c_str(),
                                       request.body.data(), post ? static_cast<int>(request.body.size()) : 0,
                                       request.timeoutSeconds * 1000.0, static_cast<double>(request.maxReplyBytes));
    _transfers.push_back(std::move(transfer));
    return call;
}

void HttpClient::Remove(std::size_t index) {
    // Dropping comes first because the number is read from the transfer that the next line
    // destroys. A fetch still running is aborted by it; a finished one is only forgotten.
    mendrel_fetch_drop(_transfers[index]->id);
    _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(index));
}

void HttpClient::Finish(Transfer& transfer, int state) {
    auto call = transfer.call.lock();
    if (!call) return;
    HttpResponse& response = call->_response;
    response.transport = TransportOf(state);
    // Only these two states are sure to have come after a status was received; for the others the
    // response's status is left untouched.
    if (state == Replied || state == Overran) response.status = mendrel_fetch_status(transfer.id);
    if (response.transport == HttpTransport::Ok) {
        response.body.resize(static_cast<std::size_t>(mendrel_fetch_body_length(transfer.id)));
        if (!response.body.empty()) mendrel_fetch_copy_body(transfer.id, response.body.data());
    } else {
        // One byte more than the text, for the terminator that stringToUTF8 writes. An error of 24
        // bytes uses a buffer of 25, which is then cut back to 24.
        const int size = mendrel_fetch_error_length(transfer.id) + 1;
        std::string error(static_cast<std::size_t>(size), '\0');
        mendrel_fetch_copy_error(transfer.id, error.data(), size);
        error.resize(static_cast<std::size_t>(size - 1));
        // An entry without a message falls back to the name of the transport result, so a failure
        // is not left without a text.
        response.error = error.empty() ? TransportName(response.transport) : error;
    }
}

void HttpClient::Pump() {
    // Walking backwards lets Remove(i) erase in place: only transfers already visited shift down.
    for (std::size_t i = _transfers.size(); i-- > 0;) {
        Transfer& transfer = *_transfers[i];
        // Nobody holds the call any more, so the result has no reader; removing the transfer also
        // aborts a fetch that still runs.
        if (transfer.call.expired()) {
            Remove(i);
            continue;
        }
        const int state = mendrel_fetch_state(transfer.id);
        if (state == InFlight) continue;
        // Finish() reads the status, body and error from the table entry that Remove() deletes, so
        // the order matters.
        Finish(transfer, state);
        Remove(i);
    }
}

}  // namespace Match3::Platform::Net
