#pragma once
// What the benchmarks that run the real programs share: child processes timed as whole processes (wall
// time and peak memory, as /usr/bin/time reports them), orbit-cli runs, and a real orbit-sync-server on
// 127.0.0.1 with a fresh certificate. A target that includes this compiles in ORBIT_SYNC_SERVER_PATH and
// ORBIT_CLI_PATH (see bench_sync_roundtrip.cmake).

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbit::bench {

namespace fs = std::filesystem;
using Clk = std::chrono::steady_clock;

inline const char* const kEmail = "demo@orbit.local";
inline const char* const kPassword = "123456";

inline double secondsSince(Clk::time_point from) {
    return std::chrono::duration<double>(Clk::now() - from).count();
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A failed step ends the run by unwinding, so that the server child is stopped on the way out.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void die(const std::string& message) {
    throw Failure(message);
}

// ---- child processes --------------------------------------------------------------------------------

using Environment = std::vector<std::pair<std::string, std::string>>;

inline pid_t spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& in = "/dev/null",
                   const Environment& environment = {}) {
    // The child's freopen would otherwise write our unflushed figures a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Headless: the login token goes to the private file, never to a desktop keyring.
        setenv("ORBIT_SECRET_STORE", "file", 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (!freopen(in.c_str(), "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
            !freopen(out.c_str(), "a", stderr))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        die("fork failed");
    return pid;
}

struct Run {
    int status = -1;
    double seconds = 0;
    long peakKb = 0; // whole-process maximum resident set size
    std::string output;
};

inline Run waitFor(pid_t pid, Clk::time_point started, const fs::path& out) {
    Run run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        die("wait4 failed");
    run.seconds = secondsSince(started);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakKb = usage.ru_maxrss;
    run.output = readFile(out);
    return run;
}

// Runs orbit-cli to completion as one timed process.
inline Run cli(const fs::path& root, const fs::path& home, const std::vector<std::string>& command, int port,
               const char* label) {
    std::vector<std::string> args{ORBIT_CLI_PATH,
                                  "--home",
                                  home.string(),
                                  "--server",
                                  "https://127.0.0.1:" + std::to_string(port),
                                  "--pinned-cert",
                                  (root / "server.crt").string()};
    args.insert(args.end(), command.begin(), command.end());
    const fs::path out = root / (std::string(label) + ".out");
    // The password of a login comes on standard input, never on the command line.
    const fs::path in = root / "password";
    std::ofstream(in) << kPassword << "\n";
    const auto started = Clk::now();
    Run run = waitFor(spawn(args, out, in), started, out);
    if (run.status != 0)
        die(std::string(label) + " exited with " + std::to_string(run.status) + ":\n" + run.output);
    return run;
}

class SyncServer {
public:
    explicit SyncServer(const fs::path& root) : root_(root) {
        const fs::path cert = root / "server.crt";
        const fs::path key = root / "server.key";
        const std::string openssl = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                    "-days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 "
                                    "-keyout '" +
                                    key.string() + "' -out '" + cert.string() + "' 2>/dev/null";
        if (std::system(openssl.c_str()) != 0)
            die("openssl could not make a certificate");
        // A cheap password hash: B's login is timed for its pull, not for 600000 PBKDF2 rounds.
        pid_ = spawn({ORBIT_SYNC_SERVER_PATH, "--listen", "127.0.0.1:0", "--data", (root / "server").string(), "--cert",
                      cert.string(), "--key", key.string(), "--demo-account", std::string(kEmail) + ":" + kPassword,
                      "--pbkdf2-iterations", "1000"},
                     root / "server.out");
        started_ = Clk::now();
        const std::regex listening(R"(listening on https://127\.0\.0\.1:(\d+))");
        for (int i = 0; i < 400 && port_ == 0; ++i) {
            std::smatch match;
            const std::string log = readFile(root / "server" / "server.log");
            if (std::regex_search(log, match, listening))
                port_ = std::stoi(match[1]);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (port_ == 0)
            die("the sync server did not start:\n" + readFile(root / "server.out"));
    }

    ~SyncServer() {
        if (pid_ > 0)
            stop();
    }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // Stops the server and returns its whole run (peak memory included).
    Run stop() {
        kill(pid_, SIGTERM);
        Run run = waitFor(pid_, started_, root_ / "server.out");
        pid_ = -1;
        return run;
    }

    // Requests of one path in the server's log: how many, and the milliseconds the server spent on them.
    std::pair<int, double> requestTime(const std::string& path) const {
        const std::regex line("POST " + path + R"( \S+ rc=0 (\d+) ms)");
        const std::string log = readFile(root_ / "server" / "server.log");
        int count = 0;
        double ms = 0;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
            ++count;
            ms += std::stod((*it)[1]);
        }
        return {count, ms / 1000.0};
    }

private:
    fs::path root_;
    pid_t pid_ = -1;
    Clk::time_point started_;
    int port_ = 0;
};

// The machine's load averages (1, 5 and 15 minutes), printed beside every figure: the machine is shared.
inline std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return "load " + one + " " + five + " " + fifteen;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace orbit::bench
