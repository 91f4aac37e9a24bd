// HTTPS set-up, limits, error replies, logging and upkeep.
#include "Http/HttpServer.h"

#include <openssl/ssl.h>

#include <chrono>
#include <iostream>
#include <mutex>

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

namespace {

bool IsLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "localhost" || address.starts_with("127.");
}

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

}  // namespace

HttpServer::HttpServer(ServerConfig config) : _context(std::move(config)) {
    const ServerConfig& c = _context.config();
    if (c.plainHttp) {
        if (!IsLoopback(c.listen)) throw std::runtime_error("plain HTTP listens on a loopback address only");
        _http = std::make_unique<httplib::Server>();
        return;
    }
    std::string cert = c.certFile;
    std::string key = c.keyFile;
    if (cert.empty() != key.empty()) throw std::runtime_error("--cert and --key go together");
    if (cert.empty()) {
        const LocalCertificate local = LocalAuthority::Ensure(c.dataDir);
        cert = local.certFile.string();
        key = local.keyFile.string();
        _caFile = local.caFile.string();
    }
    auto tls = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!tls->is_valid()) throw std::runtime_error("cannot load the certificate " + cert + " with its key");
    SSL_CTX_set_min_proto_version(tls->ssl_context(), TLS1_2_VERSION);
    _http = std::move(tls);
}

HttpServer::~HttpServer() {
    Stop();
    if (_maintenance.joinable()) _maintenance.join();
}

std::string HttpServer::BaseUrl() const {
    const std::string& host = _context.config().listen;
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(_context.config().plainHttp ? "http" : "https") + "://" + shown + ":" + std::to_string(_port);
}

void HttpServer::Configure() {
    httplib::Server& http = *_http;
    const int threads = _context.config().threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Bodies up to ReadBodyBytes are read whole and then refused (413) beyond MaxBodyBytes, so the client
    // is not cut off mid-send and sees the refusal; larger ones are refused unread.
    http.set_payload_max_length(ReadBodyBytes);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_keep_alive_timeout(5);
    http.set_keep_alive_max_count(1000);
    http.set_tcp_nodelay(true);

    // Refused before the body is read: huge, chunked or compressed bodies.
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        const auto refuse = [&](int status) {
            res.set_header("Connection", "close");
            SendError(res, status, TextFor(status));
            return httplib::Server::HandlerResponse::Handled;
        };
        const std::string length = req.get_header_value("Content-Length");
        if (!length.empty() && (length.size() > 9 || std::stoull(length) > ReadBodyBytes)) return refuse(413);
        if (req.has_header("Transfer-Encoding")) return refuse(411);
        const std::string encoding = req.get_header_value("Content-Encoding");
        if (!encoding.empty() && encoding != "identity") return refuse(415);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Every error without a body of its own gets the JSON one, so a client never sees a bare 4xx.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        SendError(res, res.status, TextFor(res.status));
        return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const DbError& e) {
            if (e.kind() == DbError::Kind::Busy) {
                Log::Line("Busy: " + req.method + " " + req.path + ": " + e.what());
                return SendError(res, 503, Texts::ServerBusy, 1);
            }
            Log::Line("Storage failure: " + req.method + " " + req.path + ": " + e.what());
        } catch (const std::exception& e) {
            Log::Line("Failure: " + req.method + " " + req.path + ": " + e.what());
        } catch (...) {
            Log::Line("Failure: " + req.method + " " + req.path);
        }
        SendError(res, 500, Texts::ServerError);
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::string line = req.method.empty() ? std::string("unreadable request") : req.method + " " + req.path;
        if (req.has_param("route")) line += " route=" + req.get_param_value("route").substr(0, 40);
        Log::Line(line + " " + std::to_string(res.status));
    });
    http.set_default_headers({{"X-Content-Type-Options", "nosniff"}});

    InstallApiRoutes(http, _context);
    InstallReleaseRoutes(http, _context);
    InstallAdminRoutes(http, _context);
    InstallWebRoot(http, _context.config().webRoot);
    const auto packages = _context.config().dataDir / "releases";
    std::filesystem::create_directories(packages);
    http.set_mount_point("/mendrel-match/releases", packages.string(), {{"Cache-Control", "no-cache"}});
    http.set_file_extension_and_mimetype_mapping("apk", "application/vnd.android.package-archive");
}

int HttpServer::Bind() {
    {
        auto db = _context.database().Acquire();
        Schema::Migrate(*db);
    }
    Configure();
    const std::string& host = _context.config().listen;
    const int wanted = _context.config().port;
    if (wanted == 0) {
        _port = _http->bind_to_any_port(host);
        if (_port < 0) throw std::runtime_error("cannot listen on " + host);
    } else {
        if (!_http->bind_to_port(host, wanted)) {
            throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(wanted));
        }
        _port = wanted;
    }
    {
        auto db = _context.database().Acquire();
        ReleaseStore::EnsureOne(*db, _context.config().PublicHost(), _port, _context.Now());
    }
    return _port;
}

void HttpServer::Maintain() {
    using namespace std::chrono;
    auto next = steady_clock::now();
    while (!_stopping) {
        if (steady_clock::now() >= next) {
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

void HttpServer::Run() {
    _maintenance = std::thread([this] { Maintain(); });
    std::string line = "Ready: " + BaseUrl() + " (" + DbTarget::Parse(_context.config().DatabaseText()).Describe();
    if (!_caFile.empty()) line += ", authority " + _caFile;
    Log::Line(line + ")");
    _http->listen_after_bind();
}

void HttpServer::Stop() {
    _stopping = true;
    if (_http) _http->stop();
}

}  // namespace Match3::Server
