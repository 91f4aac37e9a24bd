// The transfer set behind HttpClient: one libcurl multi handle, advanced with curl_multi_perform only
// (never curl_multi_poll or a blocking easy call), so a frame never waits on the network.
#include "Platform/Net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <mutex>
#include <string>
#include <string_view>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Net/RequestChecks.h"
#include "Platform/System/Version.h"

namespace Match3::Platform::Net {

namespace {

// The system's hashed certificate folder, searched besides an extra authority file.
constexpr const char* SystemAuthorities = "/etc/ssl/certs";

// Several clients may be built, but libcurl's global set-up runs once per process; a second thread
// arriving here waits until the first has finished it.
void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The header stores the multi handle as void* so that it needs no libcurl include; the type is
// restored here.
CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// Judges the transfer only, not the HTTP status: a 404 that arrives whole is CURLE_OK and so Ok.
// CURLE_WRITE_ERROR alone can't tell why Write stopped, so the overflow flag separates a reply
// over the cap (TooLarge) from other write failures (Failed).
HttpTransport Classify(CURLcode code, bool overflow) {
    switch (code) {
        case CURLE_OK: return HttpTransport::Ok;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return HttpTransport::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT: return HttpTransport::TimedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpTransport::TlsFailed;
        case CURLE_FILESIZE_EXCEEDED: return HttpTransport::TooLarge;
        case CURLE_WRITE_ERROR: return overflow ? HttpTransport::TooLarge : HttpTransport::Failed;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpTransport::InvalidRequest;
        default: return HttpTransport::Failed;
    }
}

}  // namespace

// Everything libcurl needs for one exchange. libcurl keeps raw pointers into this object (the
// write target, the error buffer, the body), so its address must not change while the transfer
// runs; the vector therefore holds it through unique_ptr.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Weak, so the transfer doesn't keep its own call alive; Pump takes an expired pointer as a
    // cancellation.
    std::weak_ptr<HttpCall> call;
    // CURLOPT_POSTFIELDS doesn't copy, so the bytes sent must live here until the transfer ends.
    std::string body;
    std::string reply;
    std::size_t cap = 0;
    bool overflow = false;
    char error[CURL_ERROR_SIZE] = {};

    // An easy handle that joined the multi handle must have been detached before this runs; Remove
    // sees to that order.
    ~Transfer() {
        if (headers != nullptr) curl_slist_free_all(headers);
        if (easy != nullptr) curl_easy_cleanup(easy);
    }

    // Runs once for each chunk that arrives. The cap is tested before appending, so the reply
    // never grows past it: with a cap of 1000 and 900 bytes held, a chunk of 200 is refused whole,
    // while one of 100 still fits.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->reply.size() + bytes > self->cap) {
            self->overflow = true;
            return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
        }
        self->reply.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient() {
    InitialiseCurl();
    _multi = curl_multi_init();
}

// Marks calls that are still held as Cancelled before their transfers go, so a caller waiting on
// Done() isn't left pending. The multi handle is cleaned up last, once no easy handle is attached
// to it.
HttpClient::~HttpClient() {
    while (!_transfers.empty()) {
        if (auto call = _transfers.back()->call.lock()) {
            call->_response.transport = HttpTransport::Cancelled;
            call->_response.error = "client shut down";
        }
        Remove(_transfers.size() - 1);
    }
    curl_multi_cleanup(Multi(_multi));
}

// Builds the transfer, sets its options and attaches it to the multi handle; no network traffic
// starts until Pump. On each early return the unique_ptr frees the half-built transfer, and the
// caller gets a separate, already completed call.
std::shared_ptr<HttpCall> HttpClient::Send(HttpRequest request) {
    if (const std::string why = RefusalOf(request); !why.empty()) return RefusedCall(why);
    auto call = std::make_shared<HttpCall>();

    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) return RefusedCall("the transfer could not be created");
    transfer->call = call;
    transfer->cap = request.maxReplyBytes;
    transfer->body = std::move(request.body);

    CURL* easy = transfer->easy;
    // The limit covers the whole exchange, connecting included: 2.5 seconds become 2500 ms.
    const long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
    const std::string agent = "MendrelMatch/" + std::string(VersionText());
    // The first option to fail short-circuits the rest, and the result is tested once below.
    // libcurl copies string options such as the URL and agent, so these locals may go out of
    // scope.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
    // A redirect is handed back as an ordinary reply with its 3xx status.
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    // 2 requires the certificate to match the host name; the peer check above covers only its
    // chain.
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK;
    if (!request.extraAuthority.empty()) {
        // Setting a file replaces the built-in bundle, so the system's folder is named beside it.
        ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, request.extraAuthority.c_str()) == CURLE_OK;
        std::error_code ignored;
        if (std::filesystem::is_directory(SystemAuthorities, ignored)) {
            ok = ok && curl_easy_setopt(easy, CURLOPT_CAPATH, SystemAuthorities) == CURLE_OK;
        }
    }
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK;
    // Stops a reply whose announced length is over the cap before its body is read; Write catches
    // those that announce none.
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK;

    for (const auto& [name, value] : request.headers) {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    if (request.method == HttpRequest::Method::Post) {
        // Without a type of the caller's, libcurl would announce a form; and no 100-continue round trip.
        if (!HasHeader(request.headers, "Content-Type")) {
            // A name with nothing after the colon makes libcurl leave that header out.
            transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
        }
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        ok = ok && curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data()) == CURLE_OK;
        // With an explicit size, a body containing zero bytes is sent whole rather than cut at the
        // first one.
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(transfer->body.size())) == CURLE_OK;
    } else {
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    // libcurl doesn't copy the list, so the transfer keeps it until its destructor.
    if (transfer->headers != nullptr) ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers) == CURLE_OK;
    if (!ok) return RefusedCall("the transfer options were refused");
    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) return RefusedCall("the transfer could not be started");
    _transfers.push_back(std::move(transfer));
    return call;
}

// Detaches the easy handle first, because the erase destroys the transfer and its handle with it.
// Later entries move down one index.
void HttpClient::Remove(std::size_t index) {
    Transfer& transfer = *_transfers[index];
    curl_multi_remove_handle(Multi(_multi), transfer.easy);
    _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(index));
}

// Copies the outcome into the caller's call, if anyone still holds it. The body is handed over
// only on Ok, so a partial reply is dropped; the status stays 0 when no response arrived.
void HttpClient::Finish(Transfer& transfer, int curlCode) {
    auto call = transfer.call.lock();
    if (!call) return;
    const auto code = static_cast<CURLcode>(curlCode);
    HttpResponse& response = call->_response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.transport = Classify(code, transfer.overflow);
    if (response.transport == HttpTransport::Ok) {
        response.body = std::move(transfer.reply);
    } else {
        // libcurl's buffer holds the more specific message but may be empty; the code's general
        // text then stands in.
        response.error = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(code);
    }
}

void HttpClient::Pump() {
    // Calls nobody holds any more are cancelled first.
    for (std::size_t i = _transfers.size(); i-- > 0;) {
        // Going from the back, a removal shifts only entries already checked.
        if (_transfers[i]->call.expired()) Remove(i);
    }
    if (_transfers.empty()) return;
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(Multi(_multi), &running); code != CURLM_OK) {
        Log::Warning(std::string("[HttpClient] Transfers could not advance: ") + curl_multi_strerror(code));
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = std::find_if(_transfers.begin(), _transfers.end(),
                                        [&](const auto& t) { return t->easy == message->easy_handle; });
        if (found == _transfers.end()) continue;
        // Finish comes before Remove because detaching the handle invalidates the message.
        Finish(**found, message->data.result);
        Remove(static_cast<std::size_t>(found - _transfers.begin()));
    }
}

}  // namespace Match3::Platform::Net
