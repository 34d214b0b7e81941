/*
 * Wraps OpenSSL's random generator, SHA-256, PBKDF2 and comparison, and adds hex output. The
 * functions share no state; digests and keys come back as raw bytes in a std::string, zero bytes
 * included, and toHex makes them printable. randomBelow draws through randomBytes, so it throws
 * when the generator fails.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace orbit::server {

std::string Crypto::randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("random generator failed");
    return bytes;
}

// `bound` must be at least 1, since it divides. The limit is a multiple of it: for 1000000 it is
// 4294000000, and draws from there up are repeated because they would favour remainders below
// 967296.
uint32_t Crypto::randomBelow(uint32_t bound) {
    // Rejection sampling keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        const std::string bytes = randomBytes(4);
        uint32_t value = 0;
        for (unsigned char c : bytes)
            value = (value << 8) | c;
        if (value < limit)
            return value % bound;
    }
}

std::string Crypto::sha256(const std::string& data) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
           reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

std::string Crypto::pbkdf2Sha256(const std::string& password, const std::string& salt, int iterations) {
    std::string key(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(key.size()),
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("password hashing failed");
    return key;
}

bool Crypto::equal(const std::string& a, const std::string& b) {
    // Sizes go first because CRYPTO_memcmp reads a.size() bytes from both strings.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Crypto::toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // The high half comes first, so byte 0x4f gives "4f".
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

} // namespace orbit::server
