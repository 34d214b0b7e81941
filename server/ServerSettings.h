#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orbit::server {

// Everything the server can be told on its command line. The defaults suit a real deployment; tests
// shorten the delays and cheapen the password hashing.
struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 10002;
    std::filesystem::path dataDir;
    std::filesystem::path certFile; // empty: DIR/tls/server.crt, created on first start
    std::filesystem::path keyFile;  // empty: DIR/tls/server.key
    std::string demoEmail;
    std::string demoPassword;
    std::string database; // empty: the SQLite file DIR/orbit-sync.sqlite; else a postgresql:// address

    int pbkdf2Iterations = 600000;
    int failureDelayMs = 1000; // every refused account or sync request is answered after this long
    int lockoutThreshold = 10; // failed logins in a row that lock an account
    int lockoutSeconds = 15 * 60;
    int codeTtlSeconds = 5 * 60;
    int codeMaxAttempts = 5;           // wrong guesses after which a code is void
    int codeGuessesPerPeriod = 10;     // wrong guesses per address and budget period, all codes
    int64_t codeBudgetSeconds = 86400; // the budget period
    int codeRequestsPerAddress = 5;    // codes sent to one address per request window
    int codeRequestsPerSource = 20;    // codes asked for from one source per request window
    int64_t codeRequestWindowSeconds = 3600;
    int sourceLoginFailures = 30; // failed logins from one source per source window
    int64_t sourceWindowSeconds = 15 * 60;
    int64_t tokenIdleSeconds = int64_t{180} * 86400; // a token unused this long has expired
    int64_t latestVersion = 1;                       // the build number /software/getLatestVersion announces
    int threads = 32;                                // request threads; a keep-alive connection holds one while open
    int64_t pullAnswerLimit = 2000000;               // characters; pull answers stay below this
    // A finished table's pull point is this far below the changes it covers, so that an edit a device
    // stamps with a clock running up to this much behind the server's still counts as newer than the point.
    int64_t pullPointMarginSeconds = 300;
    int64_t maxBodyBytes = 16 * 1024 * 1024; // request bodies; a full push batch stays well below
    int requestSeconds = 10;                 // a request's line and headers (and the TLS handshake) arrive within this
    int uploadBytesPerSecond = 32768;        // the slowest body upload allowed, on top of requestSeconds
    int keepAliveSeconds = 5;                // how long an idle connection stays open
    int keepAliveRequests = 1000;            // requests on one connection before it is closed
    bool proxyProtocol = false;              // connections start with a PROXY protocol (v1) line from a balancer
    int maxDeferredAnswers = 4096;           // refusals waiting for their delay; past this, connections are dropped

    // Parses argv; on a usage error fills `error` and returns nothing. "--help" sets `error` to the usage,
    // "--version" to the version line. "--config FILE" reads options from a file in its place.
    static std::optional<ServerSettings> parse(int argc, char** argv, std::string& error);
    static std::string usage();
    static std::string versionText();
};

} // namespace orbit::server
