#include "ServerSettings.h"

#include <charconv>
#include <functional>
#include <map>

namespace orbit::server {

namespace {

bool toNumber(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::string ServerSettings::usage() {
    return "usage: orbit-sync-server --listen HOST:PORT --data DIR [--cert FILE --key FILE]\n"
           "                         [--demo-account EMAIL:PASSWORD]\n"
           "  --pbkdf2-iterations N   password hashing cost (default 600000)\n"
           "  --failure-delay-ms N    delay of every refused request (default 1000)\n"
           "  --lockout-threshold N   failed logins that lock an account (default 10)\n"
           "  --lockout-seconds N     how long a locked account stays locked (default 900)\n"
           "  --code-ttl-seconds N    validity of an e-mailed code (default 300)\n"
           "  --token-idle-days N     a login token unused this long expires (default 180)\n"
           "  --token-idle-seconds N  the same in seconds\n"
           "  --latest-version N      build number announced as the latest (default 1)\n"
           "  --threads N             request threads (default 32)\n"
           "  --pull-answer-limit N   size bound of one pull answer in characters (default 2000000)\n"
           "Without --cert/--key a self-signed certificate for localhost is kept in DIR/tls.\n";
}

std::optional<ServerSettings> ServerSettings::parse(int argc, char** argv, std::string& error) {
    ServerSettings s;
    const std::map<std::string, std::function<bool(const std::string&)>> integerOptions{
        {"--pbkdf2-iterations",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 1 && n <= 100000000 && (s.pbkdf2Iterations = int(n), true);
         }},
        {"--failure-delay-ms",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 0 && n <= 60000 && (s.failureDelayMs = int(n), true);
         }},
        {"--lockout-threshold",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 1 && n <= 1000 && (s.lockoutThreshold = int(n), true);
         }},
        {"--lockout-seconds",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 0 && n <= 86400 * 30 && (s.lockoutSeconds = int(n), true);
         }},
        {"--code-ttl-seconds",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 1 && n <= 86400 && (s.codeTtlSeconds = int(n), true);
         }},
        {"--token-idle-days",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 1 && n <= 36500 && (s.tokenIdleSeconds = n * 86400, true);
         }},
        {"--token-idle-seconds",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 1 && n <= int64_t{36500} * 86400 && (s.tokenIdleSeconds = n, true);
         }},
        {"--latest-version", [&](const std::string& v) { return toNumber(v, s.latestVersion); }},
        {"--threads",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 2 && n <= 1024 && (s.threads = int(n), true);
         }},
        {"--pull-answer-limit",
         [&](const std::string& v) {
             int64_t n;
             return toNumber(v, n) && n >= 4096 && (s.pullAnswerLimit = n, true);
         }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            error = usage();
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + option;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (option == "--listen") {
            const auto colon = value.rfind(':');
            int64_t port = 0;
            if (colon == std::string::npos || !toNumber(value.substr(colon + 1), port) || port < 0 || port > 65535) {
                error = "--listen wants HOST:PORT";
                return std::nullopt;
            }
            s.host = value.substr(0, colon);
            s.port = int(port);
        } else if (option == "--data") {
            s.dataDir = value;
        } else if (option == "--cert") {
            s.certFile = value;
        } else if (option == "--key") {
            s.keyFile = value;
        } else if (option == "--demo-account") {
            const auto colon = value.rfind(':');
            if (colon == std::string::npos) {
                error = "--demo-account wants EMAIL:PASSWORD";
                return std::nullopt;
            }
            s.demoEmail = value.substr(0, colon);
            s.demoPassword = value.substr(colon + 1);
        } else if (auto it = integerOptions.find(option); it != integerOptions.end()) {
            if (!it->second(value)) {
                error = "bad value for " + option;
                return std::nullopt;
            }
        } else {
            error = "unknown option " + option + "\n" + usage();
            return std::nullopt;
        }
    }
    if (s.dataDir.empty()) {
        error = "--data DIR is required\n" + usage();
        return std::nullopt;
    }
    if (s.certFile.empty() != s.keyFile.empty()) {
        error = "--cert and --key go together";
        return std::nullopt;
    }
    return s;
}

} // namespace orbit::server
