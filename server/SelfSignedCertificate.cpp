/*
 * Builds a P-256 key and a certificate signed with that same key, then writes both as PEM files.
 * The certificate is assembled in memory first, so a failure in OpenSSL leaves existing files
 * untouched. Failures of OpenSSL or of opening and writing the files come back as false with a
 * text in error, while the filesystem calls that make the folders throw instead.
 */
#include "SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbit::server {

namespace {

// Turns an OpenSSL free function into a stateless unique_ptr deleter, so every early return below
// releases its objects.
template <class T, void (*F)(T*)> struct Deleter {
    void operator()(T* p) const { F(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// The certificate is passed as both issuer and subject, which suits a self-signed one.
// X509_add_ext stores a copy, so ext still frees its own object.
bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

} // namespace

bool SelfSignedCertificate::ensure(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                                   std::string& error) {
    // If either file is missing both are made anew, because a certificate only works with the key
    // it was made for.
    if (std::filesystem::exists(certFile) && std::filesystem::exists(keyFile))
        return true;
    std::filesystem::create_directories(certFile.parent_path());
    std::filesystem::create_directories(keyFile.parent_path());

    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    if (!key || !cert) {
        error = "cannot create a key";
        return false;
    }
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(time(nullptr)));
    // Starting a minute in the past lets a client whose clock is slightly behind accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 825L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    // This points into the certificate, so it must not be freed, and entries added to it change
    // the certificate directly.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Orbit sync server"), -1,
                               -1, 0);
    X509_set_issuer_name(cert.get(), name);
    // Signing comes last because the signature covers the names, dates and extensions set before
    // it. X509_sign returns the signature's size, or 0 on failure.
    if (!addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1") ||
        !addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
        X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        error = "cannot sign the certificate";
        return false;
    }

    // The mode is given to open so that a newly created key file is private before any key bytes
    // reach it.
    const int keyFd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FILE* keyOut = keyFd >= 0 ? fdopen(keyFd, "w") : nullptr;
    if (!keyOut || PEM_write_PrivateKey(keyOut, key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        if (keyOut)
            fclose(keyOut);
        error = "cannot write " + keyFile.string();
        return false;
    }
    fclose(keyOut);
    FILE* certOut = fopen(certFile.c_str(), "w");
    if (!certOut || PEM_write_X509(certOut, cert.get()) != 1) {
        if (certOut)
            fclose(certOut);
        error = "cannot write " + certFile.string();
        return false;
    }
    fclose(certOut);
    return true;
}

} // namespace orbit::server
