#pragma once

#include <string>

namespace orbit::server {

// The deliberately slow password hash (PBKDF2-HMAC-SHA256). Its cost is what makes a leaked database hard
// to use, and also what an unauthenticated request must not be able to spend.
class PasswordHasher {
public:
    virtual ~PasswordHasher() = default;
    virtual std::string derive(const std::string& password, const std::string& salt, int iterations) const;
};

} // namespace orbit::server
