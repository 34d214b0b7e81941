#pragma once

#include <filesystem>
#include <string>

namespace orbit::server {

// The server's log: one line per event on standard error and appended to a file in the data folder.
// Callers never pass passwords, tokens, codes or their hashes here; request lines carry only the path,
// the account's e-mail and the result code.
class ServerLog {
public:
    static void open(const std::filesystem::path& file);
    static void info(const std::string& message);
    static void error(const std::string& message);
    // UTC time as 2026-01-31T12:34:56.789Z.
    static std::string timestamp();

private:
    static void write(const char* level, const std::string& message);
};

} // namespace orbit::server
