// The local certificate authority: on first start it makes DIR/ca.pem (which the game trusts through a
// setting) and a certificate for 127.0.0.1 and localhost signed by it. Later starts reuse both, and
// issue a new server certificate from the same authority when the old one is missing or near its end.
#pragma once

#include <filesystem>

namespace Match3::Server {

struct LocalCertificate {
    std::filesystem::path caFile;
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

class LocalAuthority {
public:
    LocalAuthority() = delete;
    // Throws std::runtime_error when the files cannot be made.
    static LocalCertificate Ensure(const std::filesystem::path& dataDir);
};

}  // namespace Match3::Server
