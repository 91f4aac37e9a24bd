// HTTPS set-up, the accept loop, error replies, logging and upkeep.
#include "Http/HttpServer.h"

#include <openssl/ssl.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include "Admin/AdminRoutes.h"
#include "Game/ActionService.h"
#include "Http/ApiRoutes.h"
#include "Http/Reply.h"
#include "Http/WebRoot.h"
#include "Log.h"
#include "Release/ReleaseStore.h"
#include "Storage/Schema.h"
#include "Texts.h"
#include "Tls/LocalAuthority.h"

namespace Match3::Server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Sockets are cheap to wait on; two threads do the TLS work of many connections.
constexpr int IoThreads = 2;
// File descriptors kept back from connections for the database, logs and files served.
constexpr rlim_t ReservedFiles = 128;

// Takes both the configured listen host and a peer's numeric address. The ::ffff:127. form is how
// an IPv4 loopback client appears on an IPv6 socket.
bool IsLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "localhost" || address.starts_with("127.") ||
           address.starts_with("::ffff:127.");
}

// Statuses without a case fall to the default: 409 gets the bad-body text, 502 the server-error
// text.
const char* TextFor(int status) {
    switch (status) {
        case 400: return Texts::BadBody;
        case 404:
        case 405: return Texts::UnknownRequest;
        case 411:
        case 413: return Texts::BodyTooLarge;
        case 415: return Texts::BadBody;
        case 503: return Texts::ServerBusy;
        default: return status < 500 ? Texts::BadBody : Texts::ServerError;
    }
}

// Lowers the wanted count to what the descriptor limit leaves after the reserve, and gives at
// least 1. With a limit of 1024, a wish for 2000 becomes 1024 - 128 = 896 and a wish for 500
// stays. A limit of 256 or less, or an unlimited or unreadable one, leaves the wish as it is.
std::size_t ConnectionCap(int wanted) {
    rlimit files{};
    std::size_t cap = static_cast<std::size_t>(std::max(wanted, 1));
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY && files.rlim_cur > ReservedFiles * 2)
        cap = std::min<std::size_t>(cap, files.rlim_cur - ReservedFiles);
    return cap;
}

}  // namespace

// Settles everything about TLS before a port is opened, so a bad certificate stops the start with
// an exception. In plain HTTP mode it returns early and _tls stays null, which is what Configure
// then hands to the connections.
HttpServer::HttpServer(ServerConfig config) : _context(std::move(config)) {
    const ServerConfig& c = _context.config();
    if (c.plainHttp) {
        if (!IsLoopback(c.listen)) throw std::runtime_error("plain HTTP listens on a loopback address only");
        return;
    }
    std::string cert = c.certFile;
    std::string key = c.keyFile;
    // True when exactly one of the two is given; both or neither pass.
    if (cert.empty() != key.empty()) throw std::runtime_error("--cert and --key go together");
    if (cert.empty()) {
        const LocalCertificate local = LocalAuthority::Ensure(c.dataDir);
        cert = local.certFile.string();
        key = local.keyFile.string();
        _caFile = local.caFile.string();
    }
    _tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    try {
        _tls->use_certificate_chain_file(cert);
        _tls->use_private_key_file(key, asio::ssl::context::pem);
    } catch (const boost::system::system_error&) {
        throw std::runtime_error("cannot load the certificate " + cert + " with its key");
    }
    // Each file can be readable by itself and still not belong to the other. This check reports a
    // mismatched pair at start-up instead of at the first handshake.
    if (SSL_CTX_check_private_key(_tls->native_handle()) != 1)
        throw std::runtime_error("cannot load the certificate " + cert + " with its key");
    SSL_CTX_set_min_proto_version(_tls->native_handle(), TLS1_2_VERSION);
}

// Run joins its own extra I/O threads, so only the upkeep thread and the workers are left to wait
// for. Either may be missing: the upkeep thread when Run was never called, the pool when Bind
// never reached Configure.
HttpServer::~HttpServer() {
    Stop();
    if (_maintenance.joinable()) _maintenance.join();
    // Handlers still running finish before the routes and the database they use go.
    if (_workers) _workers->join();
}

std::string HttpServer::BaseUrl() const {
    const std::string& host = _context.config().listen;
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(_context.config().plainHttp ? "http" : "https") + "://" + shown + ":" + std::to_string(_port);
}

// Runs on a worker thread, several at a time, and turns every exception from a route into a reply,
// as ConnectionServices::handle must not throw. Each catch starts from a fresh Response, so
// headers or body a handler had set before failing do not leak into the error.
void HttpServer::Handle(const Request& req, Response& res) {
    try {
        if (!_router.Handle(req, res)) res.status = 404;
    } catch (const DbError& e) {
        res = Response{};
        if (e.kind() == DbError::Kind::Busy) {
            Log::Line("Busy: " + req.method + " " + req.path + ": " + e.what());
            return SendError(res, 503, Texts::ServerBusy, 1);
        }
        if (e.kind() == DbError::Kind::Unavailable) {
            // One line per outage, however many requests meet it.
            if (_context.database().BeginOutage()) Log::Line(std::string("Database unreachable: ") + e.what());
            return SendError(res, 503, Texts::ServerBusy, 1);
        }
        Log::Line("Storage failure: " + req.method + " " + req.path + ": " + e.what());
        SendError(res, 500, Texts::ServerError);
    } catch (const std::exception& e) {
        res = Response{};
        Log::Line("Failure: " + req.method + " " + req.path + ": " + e.what());
        SendError(res, 500, Texts::ServerError);
    } catch (...) {
        res = Response{};
        Log::Line("Failure: " + req.method + " " + req.path);
        SendError(res, 500, Texts::ServerError);
    }
    // Every error without a body of its own gets the JSON one, so a client never sees a bare 4xx.
    if (res.status >= 400 && res.body.empty()) SendError(res, res.status, TextFor(res.status));
}

// Needs _tls from the constructor and must run before Accept, which reads _services. The
// connections get plain pointers to the pool and the TLS context, so both stay owned by the
// server.
void HttpServer::Configure() {
    const ServerConfig& config = _context.config();
    ConnectionLimits limits;
    limits.requestDeadline = std::chrono::seconds(config.requestSeconds);
    // Bodies up to ReadBodyBytes are read whole and then refused (413) beyond MaxBodyBytes, so the client
    // is not cut off mid-send and sees the refusal; larger ones are refused unread.
    limits.maxBodyBytes = ReadBodyBytes;
    // Zero or negative settings are raised to 1 before the cast, since a negative int would become
    // a huge std::size_t.
    _services = std::make_shared<ConnectionServices>(limits, ConnectionCap(config.maxConnections),
                                                     static_cast<std::size_t>(std::max(config.connectionsPerAddress, 1)));
    _workers = std::make_unique<asio::thread_pool>(static_cast<std::size_t>(std::max(config.threads, 1)));
    _services->workers = _workers.get();
    _services->tls = _tls.get();
    // Captures this, so no worker may still be running when the server's members go; the
    // destructor joins the pool for that reason.
    _services->handle = [this](const Request& req, Response& res) { Handle(req, res); };
    _services->refuse = [](int status, Response& res) { SendError(res, status, TextFor(status)); };
    _services->log = [](const Request& req, const Response& res) {
        // The method is empty when the request was refused before its first line could be read.
        std::string line = req.method.empty() ? std::string("unreadable request") : req.method + " " + req.path;
        if (req.has_param("route")) line += " route=" + req.get_param_value("route").substr(0, 40);
        Log::Line(line + " " + std::to_string(res.status));
    };

    InstallApiRoutes(_router, _context);
    InstallReleaseRoutes(_router, _context);
    InstallAdminRoutes(_router, _context);
    InstallWebRoot(_router, config.webRoot);
    const auto packages = config.dataDir / "releases";
    std::filesystem::create_directories(packages);
    _router.Mount("/mendrel-match/releases", packages, {{"Cache-Control", "no-cache"}});
    _router.SetContentType("apk", "application/vnd.android.package-archive");
}

// The order matters: the schema is migrated before anything else uses the database, the services
// and routes exist before the socket listens, and the release entry comes last because it needs
// the bound port.
int HttpServer::Bind() {
    {
        // The inner block ends db's life before the rest of the set-up begins.
        auto db = _context.database().Acquire();
        Schema::Migrate(*db);
    }
    Configure();
    const std::string& host = _context.config().listen;
    const int wanted = _context.config().port;
    const std::string shown = wanted == 0 ? host : host + ":" + std::to_string(wanted);
    try {
        tcp::resolver resolver(_io);
        const auto found = resolver.resolve(host, std::to_string(wanted), tcp::resolver::passive);
        // A plain runtime_error is not a system_error, so the catch below lets it through
        // unchanged.
        if (found.empty()) throw std::runtime_error("cannot listen on " + shown);
        // Only the first resolved address is bound, even when a host name has several.
        const tcp::endpoint endpoint = *found.begin();
        _acceptor.open(endpoint.protocol());
        _acceptor.set_option(tcp::acceptor::reuse_address(true));
        _acceptor.bind(endpoint);
        _acceptor.listen(asio::socket_base::max_listen_connections);
        // Read back from the socket because a wanted port of 0 lets the system choose one.
        _port = _acceptor.local_endpoint().port();
    } catch (const boost::system::system_error&) {
        throw std::runtime_error("cannot listen on " + shown);
    }
    {
        auto db = _context.database().Acquire();
        ReleaseStore::EnsureOne(*db, _context.config().PublicHost(), _port, _context.Now());
    }
    return _port;
}

// Keeps one accept pending at a time; each completion handles its socket and then starts the next.
// The strand given to each new socket keeps handlers that run through its executor from
// overlapping on the I/O threads.
void HttpServer::Accept() {
    _acceptor.async_accept(asio::make_strand(_io), [this](boost::system::error_code ec, tcp::socket socket) {
        // Returning without another Accept ends the loop.
        if (!_acceptor.is_open() || ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors or similar: wait a moment rather than spin on the failing accept.
            _acceptRetry.expires_after(std::chrono::milliseconds(50));
            _acceptRetry.async_wait([this](boost::system::error_code) { Accept(); });
            return;
        }
        Admit(std::move(socket));
        Accept();
    });
}

// Returning early destroys the socket parameter, which closes the connection without a reply.
// Nothing has been counted at that point.
void HttpServer::Admit(tcp::socket socket) {
    boost::system::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    // The peer can already be gone between the accept and this call.
    if (ec) return;
    std::string address = peer.address().to_string();
    // Busy: an idle keep-alive connection makes room; with none idle the newcomer is turned away.
    if (_services->table.Full() && !_services->table.CloseOneIdle()) return;
    // A trusted local proxy carries many clients over its connections; its share is not capped.
    const bool capped = !(_context.config().trustProxy && IsLoopback(address));
    // From here the connection is counted, and StartConnection takes over both the socket and the
    // address it was counted under.
    if (!_services->table.Admit(address, capped)) return;
    StartConnection(std::move(socket), std::move(address), _services);
}

// The first upkeep runs at once, later ones an hour apart. Sleeping in steps of 200 ms lets the
// thread notice _stopping soon, so the destructor's join is short unless upkeep is in progress.
void HttpServer::Maintain() {
    using namespace std::chrono;
    auto next = steady_clock::now();
    while (!_stopping) {
        if (steady_clock::now() >= next) {
            // Set before the work, so a failed run also waits the full hour instead of repeating
            // on each step.
            next = steady_clock::now() + hours(1);
            try {
                auto db = _context.database().Acquire();
                const std::int64_t now = _context.Now();
                ActionService::Prune(*db, now);
                LoginThrottle::Prune(*db, _context.config().limits, now);
            } catch (const std::exception& e) {
                Log::Line(std::string("Upkeep failed: ") + e.what());
            }
        }
        std::this_thread::sleep_for(milliseconds(200));
    }
}

// Call after Bind, and once per server: assigning a new thread over a joinable _maintenance would
// end the process.
void HttpServer::Run() {
    // A write past the file-size limit fails with an error the request turns into a 5xx, instead of
    // the signal ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    _maintenance = std::thread([this] { Maintain(); });
    std::string line = "Ready: " + BaseUrl() + " (" + DbTarget::Parse(_context.config().DatabaseText()).Describe();
    if (!_caFile.empty()) line += ", authority " + _caFile;
    Log::Line(line + ")");
    // The pending accept must exist before _io.run(), which returns at once when there is no work.
    Accept();
    _running = true;
    std::vector<std::thread> extra;
    // Counts from 1 because the calling thread is itself one of the I/O threads: with IoThreads at
    // 2, one extra is started.
    for (int i = 1; i < IoThreads; ++i) extra.emplace_back([this] { _io.run(); });
    _io.run();
    for (auto& thread : extra) thread.join();
    _running = false;
}

// Only signals and does not wait, so it can be called from another thread. Run returns once the
// handlers in progress end. The stopped state of _io lasts, so a Stop that comes before Run makes
// Run return without serving.
void HttpServer::Stop() {
    _stopping = true;
    _io.stop();
}

}  // namespace Match3::Server
