// Local authority and server certificate with OpenSSL (P-256 keys, SHA-256 signatures).
#include "Tls/LocalAuthority.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace Match3::Server {

namespace {

namespace fs = std::filesystem;

// Keeps a small certificate authority and a localhost server certificate as PEM files in one
// directory. Ensure() reads what is there, remakes the authority if its pair is missing,
// mismatched or close to expiry, and then does the same for the server certificate. NewCert()
// fills in the common fields, but the caller must set the issuer, add the extensions and sign
// last, since the signature covers everything before it. Files are replaced through WritePem(),
// and a failure that stops the work is thrown as std::runtime_error.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

constexpr long Day = 24L * 3600;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("local certificate: " + what); }

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    if (!key) Fail("cannot make a key");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // No configuration database is attached, so extension values must be complete in the string
    // itself.
    X509V3_set_ctx_nodb(&ctx);
    // "hash" is computed from the certificate's own public key and "keyid" is copied from the
    // issuer, so both must be in place before this call.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) Fail("cannot make an extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* commonName, long days) {
    Cert cert(X509_new());
    if (!cert) Fail("out of memory");
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), BN_free);
    // A random serial needs no stored counter, and 127 bits fit a positive number in 16 bytes.
    BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()));
    // Starts a day in the past, so a client whose clock runs a little behind still accepts a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -Day);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * Day);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Mendrel Match"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    return cert;
}

// Writes through a temporary file and a rename, so a crash never leaves half a PEM behind; keys are
// readable by the owner only.
template <class Writer>
void WritePem(const fs::path& path, bool secret, Writer write) {
    const fs::path temp = path.string() + ".tmp";
    { std::ofstream touch(temp, std::ios::trunc); }
    // The permissions are set while the file is still empty, so key bytes are never written under
    // wider default ones.
    fs::permissions(temp, secret ? fs::perms::owner_read | fs::perms::owner_write
                                 : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
    {
        // The inner scope closes the file, which flushes it, before the rename puts it in place.
        Bio bio(BIO_new_file(temp.c_str(), "w"));
        if (!bio || write(bio.get()) != 1) Fail("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

Key ReadKey(const fs::path& path) {
    Bio bio(BIO_new_file(path.c_str(), "r"));
    // A missing file and an unreadable PEM both come back as null, which Ensure() treats as a
    // reason to make a new one.
    if (!bio) return nullptr;
    return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

Cert ReadCert(const fs::path& path) {
    Bio bio(BIO_new_file(path.c_str(), "r"));
    if (!bio) return nullptr;
    return Cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

bool ValidFor(X509* cert, long seconds) {
    std::time_t limit = std::time(nullptr) + seconds;
    // X509_cmp_time returns 0 for a date it cannot read, so such a certificate counts as expired.
    return X509_cmp_time(X509_get0_notAfter(cert), &limit) > 0;
}

}  // namespace

LocalCertificate LocalAuthority::Ensure(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    const LocalCertificate files{dataDir / "ca.pem", dataDir / "localhost.pem", dataDir / "localhost-key.pem"};
    const fs::path caKeyFile = dataDir / "ca-key.pem";

    Key caKey = ReadKey(caKeyFile);
    Cert ca = ReadCert(files.caFile);
    bool newAuthority = false;
    // The pair check also catches a stop between the two writes below: a new key beside an old
    // certificate does not match, and the next start makes both again.
    if (!caKey || !ca || X509_check_private_key(ca.get(), caKey.get()) != 1 || !ValidFor(ca.get(), 30 * Day)) {
        caKey = NewKey();
        ca = NewCert(caKey.get(), "Mendrel Match local authority", 3650);
        // The subject is its own issuer, which makes this a self-signed root.
        X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
        // pathlen:0 lets this authority sign server certificates but no further authorities.
        AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        // The server certificate's authority key identifier is copied from this one; without it
        // "keyid:always" would fail.
        AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
        if (X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0) Fail("cannot sign the authority");
        WritePem(caKeyFile, true, [&](BIO* bio) {
            return PEM_write_bio_PrivateKey(bio, caKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
        WritePem(files.caFile, false, [&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
        newAuthority = true;
    }

    Cert leaf = ReadCert(files.certFile);
    Key leafKey = ReadKey(files.keyFile);
    // A server certificate signed by a replaced authority is useless, so a new authority forces a
    // new one. With 397 days of life and a 30-day margin, a start more than 367 days after issue
    // renews it.
    const bool leafUsable = !newAuthority && leaf && leafKey && X509_check_private_key(leaf.get(), leafKey.get()) == 1 &&
                            X509_verify(leaf.get(), caKey.get()) == 1 && ValidFor(leaf.get(), 30 * Day);
    if (leafUsable) return files;

    leafKey = NewKey();
    leaf = NewCert(leafKey.get(), "localhost", 397);
    X509_set_issuer_name(leaf.get(), X509_get_subject_name(ca.get()));
    AddExtension(leaf.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(leaf.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(leaf.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Clients match the host they connect to against these names and not the CN, so each address
    // in use must be listed.
    AddExtension(leaf.get(), ca.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    AddExtension(leaf.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    if (X509_sign(leaf.get(), caKey.get(), EVP_sha256()) == 0) Fail("cannot sign the server certificate");
    // Key first, then certificate: a stop in between leaves a mismatched pair, which the next
    // start replaces.
    WritePem(files.keyFile, true, [&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, leafKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    WritePem(files.certFile, false, [&](BIO* bio) { return PEM_write_bio_X509(bio, leaf.get()); });
    return files;
}

}  // namespace Match3::Server
