// Reading, framing checks, deadlines and replies of one connection.
#include "Http/Connection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <type_traits>

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace Match3::Server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

using Parser = http::request_parser<http::string_body>;
using Header = http::request_header<>;

// The parser's limit for the whole header. Going over it is a parse error and is answered with
// 400, while the finer limits in FramingProblem choose their own status.
constexpr std::size_t HeaderBytes = 32 * 1024;
constexpr auto ClosingTime = std::chrono::seconds(2);

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

bool MethodTakesBody(http::verb method) {
    return method == http::verb::post || method == http::verb::put || method == http::verb::patch;
}

// Stricter than std::stoull, which would also take a sign or leading spaces; FramingProblem relies
// on this check before it converts.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The status a request is refused with before its body is read, or 0. Any refusal closes the
// connection: a client that frames one request wrongly cannot be trusted to frame the next.
int FramingProblem(const Header& header, const ConnectionLimits& limits) {
    if (header.target().size() > limits.maxTargetBytes) return 414;
    for (const auto& field : header) {
        if (field.value().size() > limits.maxFieldBytes) return 400;
    }
    // Only Content-Length framing is accepted, so the body's size is known before any of it is
    // read.
    if (header.count(http::field::transfer_encoding) > 0) return 411;
    const std::size_t lengths = header.count(http::field::content_length);
    if (lengths > 1) return 400;
    std::uint64_t length = 0;
    if (lengths == 1) {
        const std::string_view text = View(header[http::field::content_length]);
        if (!AllDigits(text)) return 400;
        // Twelve digits make at most 999,999,999,999, which fits in 64 bits, so the conversion
        // below cannot overflow. Leading zeros count as digits here.
        if (text.size() > 12) return 413;
        length = std::stoull(std::string(text));
        if (length > limits.maxBodyBytes) return 413;
    }
    // A length of zero passes with any method, but a DELETE with a length of 5 is refused.
    if (length > 0 && !MethodTakesBody(header.method())) return 400;
    const beast::string_view encoding = header[http::field::content_encoding];
    if (!encoding.empty() && !beast::iequals(encoding, "identity")) return 415;
    return 0;
}

// The request as the routes see it; nullopt when its path or query holds a NUL byte.
std::optional<Request> ToRequest(http::request<http::string_body>&& message, const std::string& address) {
    Request req;
    req.method = std::string(message.method_string());
    const std::string_view target = View(message.target());
    const std::size_t question = target.find('?');
    req.path = DecodeUrl(target.substr(0, question), false);
    if (question != std::string_view::npos) req.params = ParseQuery(target.substr(question + 1));
    if (req.path.find('\0') != std::string::npos) return std::nullopt;
    for (const auto& [name, value] : req.params) {
        if (name.find('\0') != std::string::npos || value.find('\0') != std::string::npos) return std::nullopt;
    }
    for (const auto& field : message) req.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    req.body = std::move(message.body());
    req.remote_addr = address;
    return req;
}

// Errors that mean the client left or time ran out. Callers then close without a reply; other read
// errors are answered with 400.
bool QuietEnd(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
           ec == asio::error::eof || ec == asio::error::connection_reset || ec == asio::ssl::error::stream_truncated ||
           ec == http::error::partial_message;
}

// One client connection, run as a chain of callbacks: ReadNext, BeginRequest, OnHeader, ReadBody,
// Dispatch, Write, then ReadNext again or Finish. Each pending callback holds a shared pointer to
// the connection, so it lives exactly as long as something is outstanding and must be created
// through make_shared. One request is handled at a time, and no read is started while a handler
// runs.
template <class Stream>
class Connection final : public IdleClosable, public std::enable_shared_from_this<Connection<Stream>> {
public:
    // A stream other than the plain TCP one counts as TLS. The flag is tested with `if constexpr`
    // because tcp_stream has no handshake or shutdown calls to compile.
    static constexpr bool Tls = !std::is_same_v<Stream, beast::tcp_stream>;

    Connection(Stream stream, std::string address, std::shared_ptr<ConnectionServices> services)
        : _stream(std::move(stream)), _address(std::move(address)), _services(std::move(services)) {}

    // Runs once the last callback has let go, whichever way the connection ended, so this is the
    // one place that gives up its entry for the address.
    ~Connection() override {
        _services->table.ClearIdle(_idleMark);
        _services->table.Leave(_address);
    }

    void Start() {
        if constexpr (Tls) {
            Lowest().expires_after(_services->limits.requestDeadline);
            _stream.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (ec) return self->Close();
                self->ReadNext();
            });
        } else {
            ReadNext();
        }
    }

    // Posts to the stream's executor instead of closing directly, since the caller may be on
    // another thread. By the time the posted step runs a request may have begun; the mark is then
    // 0 and the connection is left alone.
    void CloseIfIdle() override {
        asio::post(Lowest().get_executor(), [self = this->shared_from_this()] {
            if (self->_idleMark == 0) return;
            self->_services->table.ClearIdle(self->_idleMark);
            self->_idleMark = 0;
            self->Close();
        });
    }

private:
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(_stream); }

    void ReadNext() {
        // Bytes of a further request may have arrived with the last one; they are parsed at once
        // and the connection does not count as idle.
        if (_buffer.size() > 0) return BeginRequest();
        // Idle until the next request's first byte; the table may close us meanwhile.
        _idleMark = _services->table.MarkIdle(this->weak_from_this());
        Lowest().expires_after(_services->limits.idleTimeout);
        _stream.async_read_some(_buffer.prepare(4096), [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
            self->_services->table.ClearIdle(self->_idleMark);
            self->_idleMark = 0;
            if (ec) return self->Close();
            // The first bytes were read only to notice that a request has started; committing them
            // leaves them in the buffer for the parser.
            self->_buffer.commit(n);
            self->BeginRequest();
        });
    }

    void BeginRequest() {
        // One deadline for the whole request: a client dripping bytes cannot extend it.
        Lowest().expires_after(_services->limits.requestDeadline);
        // A Beast parser reads a single message, so each request gets a new one.
        _parser.emplace();
        _parser->header_limit(HeaderBytes);
        // The parser's own body limit is lifted so that an oversized Content-Length reaches
        // FramingProblem and gets 413 instead of a parse error's 400.
        _parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        http::async_read_header(_stream, _buffer, *_parser, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnHeader(ec);
        });
    }

    void OnHeader(beast::error_code ec) {
        if (ec && QuietEnd(ec)) return Close();
        if (ec) return Refuse(400, false);
        const Header& header = _parser->get();
        if (const int status = FramingProblem(header, _services->limits)) return Refuse(status, true);
        if (_parser->is_done()) return Dispatch();
        // The interim reply goes out only after the framing checks, so a client waiting for it
        // does not send the body of a refused request. The message is shared with the callback
        // because it must outlive the write.
        if (beast::iequals(header[http::field::expect], "100-continue")) {
            auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            http::async_write(_stream, *proceed, [self = this->shared_from_this(), proceed](beast::error_code wec, std::size_t) {
                if (wec) return self->Close();
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(_stream, _buffer, *_parser, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec && QuietEnd(ec)) return self->Close();
            if (ec) return self->Refuse(400, true);
            self->Dispatch();
        });
    }

    void Dispatch() {
        // The handler may take its time (a password hash, a busy database); the write sets its own deadline.
        Lowest().expires_never();
        // The last request a connection may carry says so in its reply.
        const bool keepAlive = _parser->keep_alive() && _served + 1 < _services->limits.maxRequests;
        // Moves the message out of the parser, so whatever is needed from the parser, such as
        // keep-alive, must be read before this.
        auto request = ToRequest(_parser->release(), _address);
        _parser.reset();
        if (!request) return Refuse(400, true);
        // The handler runs on the worker pool so that slow work does not hold up network
        // callbacks. The reply is posted back because the stream may be used only on its own
        // executor.
        asio::post(*_services->workers, [self = this->shared_from_this(), req = std::move(*request), keepAlive]() mutable {
            Response res;
            self->_services->handle(req, res);
            asio::post(self->Lowest().get_executor(), [self, req = std::move(req), res = std::move(res), keepAlive] {
                self->Write(req, res, !keepAlive);
            });
        });
    }

    // `known`: the request line and fields were read, so the log can name them.
    void Refuse(int status, bool known) {
        Request req;
        // Copies what the log needs before the parser, which owns the header, is reset below.
        if (known && _parser) {
            const Header& header = _parser->get();
            req.method = std::string(header.method_string());
            const std::string_view target = View(header.target());
            req.path = DecodeUrl(target.substr(0, target.find('?')), false);
        }
        req.remote_addr = _address;
        _parser.reset();
        Response res;
        _services->refuse(status, res);
        Write(req, res, true);
    }

    void Write(const Request& req, const Response& res, bool close) {
        _services->log(req, res);
        auto message = std::make_shared<http::response<http::string_body>>();
        message->version(11);
        message->result(static_cast<unsigned>(res.status));
        for (const auto& [name, value] : res.headers) message->insert(name, value);
        if (res.headers.find("X-Content-Type-Options") == res.headers.end())
            message->set("X-Content-Type-Options", "nosniff");
        // A HEAD reply states the length the body would have but carries none of it.
        if (req.method == "HEAD") {
            message->content_length(res.body.size());
        } else {
            message->body() = res.body;
            message->prepare_payload();
        }
        message->keep_alive(!close);
        Lowest().expires_after(_services->limits.writeTimeout);
        http::async_write(_stream, *message, [self = this->shared_from_this(), message, close](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            ++self->_served;
            if (close) return self->Finish();
            self->ReadNext();
        });
    }

    // Ends the connection so the reply just sent is not lost to a reset: the TLS close, then our half
    // of TCP shut, then whatever the client still sends read and dropped until it closes or time is up.
    void Finish() {
        // This single deadline covers the TLS close and all of the draining; Drain does not renew
        // it.
        Lowest().expires_after(ClosingTime);
        if constexpr (Tls) {
            _stream.async_shutdown([self = this->shared_from_this()](beast::error_code) { self->Drain(true); });
        } else {
            Drain(true);
        }
    }

    // Shuts the sending side on the first call only, then reads again after each chunk until an
    // error or the deadline ends it. It reads below TLS, since the bytes are thrown away
    // undecoded.
    void Drain(bool first) {
        if (first) {
            beast::error_code ignored;
            Lowest().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        }
        // The TLS close may have run into the deadline, and Beast closes the socket on a timeout.
        if (!Lowest().socket().is_open()) return;
        Lowest().async_read_some(asio::buffer(_discard), [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            self->Drain(false);
        });
    }

    // May run more than once, so errors are ignored. Closing cancels a pending operation; its
    // callback ends with an error and releases its hold on the connection.
    void Close() {
        beast::error_code ignored;
        Lowest().socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    Stream _stream;
    std::string _address;
    std::shared_ptr<ConnectionServices> _services;
    // Kept across requests, as it may hold bytes that follow the current one.
    beast::flat_buffer _buffer;
    std::optional<Parser> _parser;
    // The table's mark while waiting for a request, 0 otherwise. The table gets only a weak
    // pointer, so being idle does not keep the connection alive.
    std::uint64_t _idleMark = 0;
    // Replies written so far. With maxRequests at 100, the hundredth request finds 99 here; 99 + 1
    // < 100 is false, so its reply closes the connection.
    std::size_t _served = 0;
    std::array<char, 4096> _discard{};
};

}  // namespace

// Picks the TLS or plain form by whether the services hold a TLS context. Failing to turn off
// Nagle's delay is ignored, since the connection works without it.
void StartConnection(asio::ip::tcp::socket socket, std::string address, std::shared_ptr<ConnectionServices> services) {
    beast::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    if (services->tls) {
        using TlsStream = beast::ssl_stream<beast::tcp_stream>;
        auto& context = *services->tls;
        std::make_shared<Connection<TlsStream>>(TlsStream(beast::tcp_stream(std::move(socket)), context), std::move(address),
                                                std::move(services))
            ->Start();
    } else {
        std::make_shared<Connection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), std::move(address),
                                                        std::move(services))
            ->Start();
    }
}

}  // namespace Match3::Server
