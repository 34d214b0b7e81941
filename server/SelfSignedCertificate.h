#pragma once

#include <filesystem>
#include <string>

namespace orbit::server {

// Makes the certificate a server started without --cert/--key presents: self-signed, for CN localhost
// with the subject alternative names localhost and 127.0.0.1, so the desktop client can pin it.
class SelfSignedCertificate {
public:
    // Writes certFile and keyFile (the key readable by the owner alone) unless both exist.
    static bool ensure(const std::filesystem::path& certFile, const std::filesystem::path& keyFile, std::string& error);
};

} // namespace orbit::server
