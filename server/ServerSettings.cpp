/*
 * Turns the command line, and any configuration files it names, into one checked ServerSettings. A
 * file is not interpreted separately: its lines become command line words that are spliced into
 * the argument list, so both sources pass through the same loop and the same range checks. Options
 * are applied strictly left to right and a later one overwrites an earlier one. The first error
 * ends parsing, and rules that concern several options are checked only after the last word.
 */
#include "ServerSettings.h"

#include "ServerStore.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace orbit::server {

namespace {

// The whole text must be a decimal number: "10x" fails because parsing stops before the end, and
// empty text, a leading space or a plus sign fails too. A number too large for 64 bits is reported
// through ec rather than wrapped.
bool toNumber(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The limits, both inclusive, are checked in 64 bits before the cast, so high must fit in T or the
// cast could change the value. The target is written only on success.
template <typename T> bool inRange(const std::string& text, int64_t low, int64_t high, T& target) {
    int64_t value = 0;
    if (!toNumber(text, value) || value < low || value > high)
        return false;
    target = static_cast<T>(value);
    return true;
}

// Strips the carriage return as well, so a file with Windows line ends reads the same as one
// without. Text made only of blanks gives an empty string, and blanks inside the text stay.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A configuration file holds the command line's options one a line, "name = value" (a flag alone
// or "= true"/"= false"); blank lines and lines starting with # are skipped. A value runs to the end
// of its line, so a database password may hold any character. The options are returned as command
// line words, to be read in the command line's place.
bool readConfigFile(const std::string& path, const std::set<std::string>& names, const std::set<std::string>& flags,
                    std::vector<std::string>& words, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the configuration file " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        const auto equals = line.find('=');
        const std::string name = trimmed(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? std::string() : trimmed(line.substr(equals + 1));
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // Names stand in the file without the dashes, while the sets hold them with dashes.
        // Writing "--threads = 8" therefore looks up "----threads" and is refused as unknown.
        if (!names.count("--" + name)) {
            error = where + "unknown setting \"" + name + "\"";
            return false;
        }
        // Flags become a single word, since parse() reads no value after them. "false" adds no
        // word at all, so the flag keeps the value it had.
        if (flags.count("--" + name)) {
            if (equals == std::string::npos || value == "true")
                words.push_back("--" + name);
            else if (value != "false") {
                error = where + name + " is true or false";
                return false;
            }
            continue;
        }
        // An empty value is refused here, so each remaining name is followed by exactly one value
        // word.
        if (equals == std::string::npos || value.empty()) {
            error = where + name + " wants a value";
            return false;
        }
        // Name and value are pushed as two words, which is why a value with spaces needs no
        // quoting. Whether a number is in range is left to parse(), whose message names the option
        // but not the file's line.
        words.push_back("--" + name);
        words.push_back(value);
    }
    return true;
}

} // namespace

// The defaults quoted here are plain text, not taken from the members of ServerSettings, so
// changing a default means changing both places.
std::string ServerSettings::usage() {
    return "usage: orbit-sync-server --listen HOST:PORT --data DIR [--cert FILE --key FILE]\n"
           "                         [--demo-account EMAIL:PASSWORD]\n"
           "       orbit-sync-server --config FILE [OPTION...]\n"
           "  --config FILE           read options from FILE, one \"name = value\" a line; later options win\n"
           "  --version               print the version and stop\n"
           "  --database URL          postgresql://… (several servers may share it); default: the SQLite file\n"
           "                          DIR/orbit-sync.sqlite\n"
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
           "  --pull-point-margin-seconds N  a finished table's point lies this far below its last change,\n"
           "                          for devices whose clocks lag (default 300)\n"
           "  --code-guesses N        wrong code guesses per address and budget period (default 10)\n"
           "  --code-budget-seconds N the budget period (default 86400)\n"
           "  --code-requests-per-address N  codes sent to one address per hour (default 5)\n"
           "  --code-requests-per-source N   codes asked for from one source address per hour (default 20)\n"
           "  --code-request-window-seconds N  the window of both (default 3600)\n"
           "  --source-login-failures N       failed logins from one source address per window (default 30)\n"
           "  --source-window-seconds N       that window (default 900)\n"
           "  --max-body-bytes N      largest request body (default 16777216)\n"
           "  --request-seconds N     time for a request's headers and the TLS handshake (default 10)\n"
           "  --upload-bytes-per-second N  slowest body upload allowed (default 32768)\n"
           "  --keep-alive-seconds N  idle time before a connection is closed (default 5)\n"
           "  --keep-alive-requests N requests per connection (default 1000)\n"
           "  --proxy-protocol        every connection starts with a PROXY protocol v1 line (from a balancer)\n"
           "Without --cert/--key a self-signed certificate for localhost is kept in DIR/tls.\n";
}

std::string ServerSettings::versionText() {
    return std::string("orbit-sync-server ") + ORBIT_SERVER_VERSION + "\n";
}

// Expects argv to begin with the program name, which is skipped. An empty result does not always
// mean a mistake, since help and version requests also end here with their text in error.
std::optional<ServerSettings> ServerSettings::parse(int argc, char** argv, std::string& error) {
    ServerSettings s;
    // Maps each integer option to a function that checks the value and stores it in s. The
    // functions hold s by reference, so the map must not outlive this call. An option added here
    // is accepted in configuration files too, because its name is copied into configurable below.
    const std::map<std::string, std::function<bool(const std::string&)>> integerOptions{
        {"--pbkdf2-iterations",
         [&](const std::string& v) {
             // Left uninitialised because the && chain reads n only after toNumber has succeeded.
             // In this and the similar entries, the comma expression makes the result true
             // whatever was stored; a bare assignment of 0, which some options allow, would count
             // as a failure.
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
             // Shares its field with --token-idle-seconds, so whichever comes later wins. The
             // product is computed in 64 bits: 180 days become 15552000 seconds.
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
        {"--code-guesses", [&](const std::string& v) { return inRange(v, 1, 10000, s.codeGuessesPerPeriod); }},
        {"--code-budget-seconds", [&](const std::string& v) { return inRange(v, 1, 86400 * 30, s.codeBudgetSeconds); }},
        {"--code-requests-per-address",
         [&](const std::string& v) { return inRange(v, 1, 100000, s.codeRequestsPerAddress); }},
        {"--code-requests-per-source",
         [&](const std::string& v) { return inRange(v, 1, 1000000, s.codeRequestsPerSource); }},
        {"--code-request-window-seconds",
         [&](const std::string& v) { return inRange(v, 1, 86400, s.codeRequestWindowSeconds); }},
        {"--source-login-failures",
         [&](const std::string& v) { return inRange(v, 1, 1000000, s.sourceLoginFailures); }},
        {"--source-window-seconds", [&](const std::string& v) { return inRange(v, 1, 86400, s.sourceWindowSeconds); }},
        {"--max-body-bytes", [&](const std::string& v) { return inRange(v, 4096, int64_t{1} << 32, s.maxBodyBytes); }},
        {"--request-seconds", [&](const std::string& v) { return inRange(v, 1, 600, s.requestSeconds); }},
        {"--upload-bytes-per-second",
         [&](const std::string& v) { return inRange(v, 1024, 1 << 30, s.uploadBytesPerSecond); }},
        {"--keep-alive-seconds", [&](const std::string& v) { return inRange(v, 1, 600, s.keepAliveSeconds); }},
        {"--keep-alive-requests", [&](const std::string& v) { return inRange(v, 1, 1000000, s.keepAliveRequests); }},
        {"--pull-point-margin-seconds",
         [&](const std::string& v) { return inRange(v, 0, 86400, s.pullPointMarginSeconds); }},
        {"--pull-answer-limit",
         [&](const std::string& v) {
             int64_t n;
             // Only a lower bound is set; above it, any number that fits in 64 bits is taken.
             return toNumber(v, n) && n >= 4096 && (s.pullAnswerLimit = n, true);
         }},
    };
    const std::set<std::string> flagOptions{"--proxy-protocol"};
    // The names a configuration file may use. --config is left out, so a file cannot pull in
    // another or itself and the splicing below always comes to an end; --help and --version are
    // refused there as well.
    std::set<std::string> configurable{"--listen", "--data", "--cert", "--key", "--database", "--demo-account"};
    for (const auto& [name, apply] : integerOptions)
        configurable.insert(name);
    configurable.insert(flagOptions.begin(), flagOptions.end());

    std::vector<std::string> args(argv + 1, argv + argc);
    // The size is read again on every round because --config makes the list longer while it is
    // being walked.
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, not a reference: inserting a file's words may reallocate args, and option is
        // still needed afterwards for the comparisons and messages.
        const std::string option = args[i];
        if (option == "--help" || option == "-h") {
            error = usage();
            return std::nullopt;
        }
        if (option == "--version") {
            error = versionText();
            return std::nullopt;
        }
        // Flags are handled before the check for a following word, so one may stand last on the
        // command line.
        if (option == "--proxy-protocol") {
            s.proxyProtocol = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "missing value after " + option;
            return std::nullopt;
        }
        // Takes the next word whatever it looks like, so "--data --threads" makes "--threads" the
        // folder. The index now rests on the value, and the loop's own step moves past it.
        const std::string value = args[++i];
        if (option == "--config") {
            // The file's options stand where --config stood: options after it on the command line win.
            std::vector<std::string> words;
            if (!readConfigFile(value, configurable, flagOptions, words, error))
                return std::nullopt;
            // At this point i is the index of the file name, so the words go in directly after it
            // and are read next. With "--config f --threads 8" and a file saying "threads = 4",
            // the list becomes "--config f --threads 4 --threads 8", and 8 wins.
            args.insert(args.begin() + std::ptrdiff_t(i) + 1, words.begin(), words.end());
        } else if (option == "--listen") {
            // The last colon is the divider, so colons inside the host stay with it: "[::1]:443"
            // gives host "[::1]" and port 443. A missing port fails in toNumber, while port 0 and
            // an empty host pass.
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
        } else if (option == "--database") {
            // Empty text is refused as well, so the SQLite file is chosen by leaving the option
            // out.
            if (!ServerStore::isPostgresUrl(value)) {
                error = "--database wants a postgresql:// address";
                return std::nullopt;
            }
            s.database = value;
        } else if (option == "--demo-account") {
            const auto colon = value.rfind(':');
            if (colon == std::string::npos) {
                error = "--demo-account wants EMAIL:PASSWORD";
                return std::nullopt;
            }
            s.demoEmail = value.substr(0, colon);
            s.demoPassword = value.substr(colon + 1);
        } else if (auto it = integerOptions.find(option); it != integerOptions.end()) {
            // One message serves both text that is not a number and a number outside the limits.
            if (!it->second(value)) {
                error = "bad value for " + option;
                return std::nullopt;
            }
        } else {
            error = "unknown option " + option + "\n" + usage();
            return std::nullopt;
        }
    }
    // Checked after the loop because the folder may come from a configuration file or from any
    // place on the command line.
    if (s.dataDir.empty()) {
        error = "--data DIR is required\n" + usage();
        return std::nullopt;
    }
    // True when exactly one of the two is set. Both empty is valid and leaves the choice of the
    // default files to the server.
    if (s.certFile.empty() != s.keyFile.empty()) {
        error = "--cert and --key go together";
        return std::nullopt;
    }
    return s;
}

} // namespace orbit::server
