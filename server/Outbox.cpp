/*
 * Formats a verification code as one line, then appends it to the file and prints it on the
 * console.
 */
#include "Outbox.h"

#include "ServerLog.h"

#include <fstream>
#include <iostream>

namespace orbit::server {

Outbox::Outbox(std::filesystem::path file) : file_(std::move(file)) {}

void Outbox::sendCode(const std::string& email, const std::string& code, int validSeconds) {
    // Whole minutes print as minutes: 600 gives "10 min", 90 gives "90 s".
    const std::string line =
        ServerLog::timestamp() + " To: " + email + " | Orbit verification code: " + code + " (valid " +
        (validSeconds % 60 == 0 ? std::to_string(validSeconds / 60) + " min" : std::to_string(validSeconds) + " s") +
        ", single use)\n";
    // Held across both writes, so concurrent calls keep the same order in each.
    std::lock_guard lock(mutex_);
    std::ofstream out(file_, std::ios::app);
    out << line << std::flush;
    std::cout << "[outbox] " << line << std::flush;
}

} // namespace orbit::server
