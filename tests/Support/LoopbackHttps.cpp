// Certificates made by the openssl tool, and the loopback server's thread.
#include "Support/LoopbackHttps.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Match3::Testing {

namespace fs = std::filesystem;

namespace {

// Makes throwaway certificates by running openssl through the shell, then serves HTTPS with them
// from a background thread. The TestAuthority constructor leaves its files on disk and the server
// constructor loads two of them, so the authority has to come first. After that the order is
// routes, Start, then Base or Port for the address, and Stop or the destructor at the end. An
// openssl step that exits with an error throws, which ends the constructor at that step.
void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("test certificate step failed: " + command);
    }
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TestAuthority::TestAuthority(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    caFile = folder / "ca.pem";
    certFile = folder / "server.pem";
    keyFile = folder / "server.key";
    const fs::path caKey = folder / "ca.key";
    const fs::path request = folder / "server.csr";
    const fs::path extensions = folder / "server.ext";
    {
        // The inner block closes the stream, so the extensions are on disk before openssl reads
        // them.
        std::ofstream out(extensions);
        // Base() hands out an address with the IP, so a client that checks names needs the IP
        // entry; the DNS entry covers localhost.
        out << "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
               "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
    }
    const std::string curve = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    Run("openssl req -x509" + curve + " -keyout " + Quoted(caKey) + " -out " + Quoted(caFile) +
        " -days 2 -subj '/CN=" + name + "' -addext basicConstraints=critical,CA:TRUE" +
        " -addext keyUsage=critical,keyCertSign,cRLSign");
    Run("openssl req" + curve + " -keyout " + Quoted(keyFile) + " -out " + Quoted(request) + " -subj /CN=localhost");
    // Signs the request from the step before with the authority's key; a client that trusts only
    // ca.pem can then verify server.pem.
    Run("openssl x509 -req -in " + Quoted(request) + " -CA " + Quoted(caFile) + " -CAkey " + Quoted(caKey) +
        " -CAcreateserial -days 2 -out " + Quoted(certFile) + " -extfile " + Quoted(extensions));
}

LoopbackHttpsServer::LoopbackHttpsServer(const TestAuthority& authority)
    : _server(std::make_unique<httplib::SSLServer>(authority.certFile.c_str(), authority.keyFile.c_str())) {
    if (!_server->is_valid()) throw std::runtime_error("the loopback server could not load its certificate");
    // One request per connection: a kept-alive connection would hold Stop() for seconds.
    _server->set_keep_alive_max_count(1);
}

LoopbackHttpsServer::~LoopbackHttpsServer() { Stop(); }

void LoopbackHttpsServer::Start() {
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("the loopback server could not bind");
    // The port is bound and stored before the thread exists, so Port() and Base() need no lock.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits at most 500 × 2 ms, about a second, for the accept loop to run.
    for (int i = 0; i < 500 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void LoopbackHttpsServer::Stop() {
    // Covers a server never started and a second Stop, such as the destructor's after an explicit
    // one.
    if (!_thread.joinable()) return;
    _server->stop();
    _thread.join();
}

std::string LoopbackHttpsServer::Base() const { return "https://127.0.0.1:" + std::to_string(_port); }

int UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    // Still 0 if the bind or the lookup failed.
    return port;
}

}  // namespace Match3::Testing
