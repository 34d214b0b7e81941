#pragma once

#include <cstdint>
#include <string>

namespace orbit::server {

// The few primitives the accounts need, all from OpenSSL.
class Crypto {
public:
    // Cryptographically strong random bytes (RAND_bytes); throws when the generator fails.
    static std::string randomBytes(std::size_t count);
    // A uniformly distributed number in [0, bound).
    static uint32_t randomBelow(uint32_t bound);
    static std::string sha256(const std::string& data);
    static std::string pbkdf2Sha256(const std::string& password, const std::string& salt, int iterations);
    // Compares without leaking the position of the first difference through timing.
    static bool equal(const std::string& a, const std::string& b);
    static std::string toHex(const std::string& bytes);
};

} // namespace orbit::server
