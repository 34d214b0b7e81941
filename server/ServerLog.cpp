/*
 * Writes each message as one timestamped line to standard error and, once a file has been opened,
 * to that file too. A single mutex guards the stream and keeps lines from different threads whole.
 */
#include "ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace orbit::server {

namespace {
std::mutex logMutex;
std::ofstream logFile;
} // namespace

void ServerLog::open(const std::filesystem::path& file) {
    std::lock_guard lock(logMutex);
    logFile.open(file, std::ios::app);
}

void ServerLog::info(const std::string& message) {
    // The level is padded to five characters so that messages line up with those of ERROR.
    write("INFO ", message);
}

void ServerLog::error(const std::string& message) {
    write("ERROR", message);
}

std::string ServerLog::timestamp() {
    const auto now = std::chrono::system_clock::now();
    // Seconds and milliseconds come from one reading and so cannot disagree: 1700000000123 gives
    // 1700000000 and 123, printed as 2023-11-14T22:13:20.123Z.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return buffer;
}

void ServerLog::write(const char* level, const std::string& message) {
    // The line is built before the lock is taken, which keeps the lock short but lets two threads'
    // lines land slightly out of time order.
    const std::string line = timestamp() + " " + level + " " + message + "\n";
    std::lock_guard lock(logMutex);
    std::cerr << line << std::flush;
    // Without an open file the line still reaches standard error.
    if (logFile.is_open())
        logFile << line << std::flush;
}

} // namespace orbit::server
