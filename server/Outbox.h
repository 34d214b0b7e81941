#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace orbit::server {

// Stands in for e-mail: a verification code "sent" to an address is appended to DIR/outbox.log and
// printed on the console, where the person running the server reads it.
class Outbox {
public:
    explicit Outbox(std::filesystem::path file);
    void sendCode(const std::string& email, const std::string& code, int validSeconds);

private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

} // namespace orbit::server
