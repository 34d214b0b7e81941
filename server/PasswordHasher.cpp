/*
 * Forwards password hashing to Crypto::pbkdf2Sha256, which returns 32 raw bytes or throws.
 */
#include "PasswordHasher.h"

#include "Crypto.h"

namespace orbit::server {

std::string PasswordHasher::derive(const std::string& password, const std::string& salt, int iterations) const {
    return Crypto::pbkdf2Sha256(password, salt, iterations);
}

} // namespace orbit::server
