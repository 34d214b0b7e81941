/*
 * Runs the sync server as a child process for a test, with a temporary directory of its own for
 * certificate, data and console output. Construction prepares the certificate and the optional
 * database, starts the program and then polls its log for the port it bound; clients connect to
 * that port. Log and outbox are read back from the same directory, so they are available only
 * while the object lives. Destruction stops the process before it removes the files.
 */
#include "ServerProcess.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <tuple>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbit::server::test {

namespace {

// A file that does not exist yet reads as empty text, which the wait for the server's log relies
// on.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The static inside the function is built on first use, so a factory can be set during static
// initialisation of another source file. Until one is set it is empty, and no database is
// requested.
ServerProcess::DatabaseFactory& databaseFactory() {
    static ServerProcess::DatabaseFactory factory;
    return factory;
}

} // namespace

void ServerProcess::setDatabaseFactory(DatabaseFactory factory) {
    databaseFactory() = std::move(factory);
}

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, const ServerProcess* sharing) {
    // The server closes connections it refuses; a client writing into one must get an error, not a signal
    // that ends the test program.
    signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/orbit-server-test-XXXXXX";
    root_ = mkdtemp(pattern);
    dataDir_ = root_ / "data";
    certFile_ = root_ / "server.crt";
    keyFile_ = root_ / "server.key";
    // A sharing server uses the other one's database address and a copy of its certificate and
    // key, but takes no ownership: `database_` stays with the first server.
    if (sharing) {
        databaseUrl_ = sharing->databaseUrl_;
        std::filesystem::copy_file(sharing->certFile_, certFile_);
        std::filesystem::copy_file(sharing->keyFile_, keyFile_);
    } else if (databaseFactory()) {
        std::tie(databaseUrl_, database_) = databaseFactory()();
    }
    const std::string openssl = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                "-subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
                                keyFile_.string() + "' -out '" + certFile_.string() + "' 2>/dev/null";
    if (!sharing && std::system(openssl.c_str()) != 0)
        return;

    // Port 0 lets the system choose a free port, so several servers can run side by side.
    std::vector<std::string> args{ORBIT_SYNC_SERVER_PATH, "--listen", "127.0.0.1:0",      "--data",
                                  dataDir_.string(),      "--cert",   certFile_.string(), "--key",
                                  keyFile_.string()};
    if (!databaseUrl_.empty()) {
        args.push_back("--database");
        args.push_back(databaseUrl_);
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        // The server's console goes to a file so that tests can read what a person would see.
        const std::string console = (root_ / "console.txt").string();
        if (!freopen(console.c_str(), "w", stdout) || !freopen(console.c_str(), "a", stderr))
            _exit(127);
        // The pointers refer to the strings in `args`, which must stay unchanged until execv;
        // execv needs the closing null pointer.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers it
        // inherited from the test program.
        _exit(127);
    }
    // The server logs the port it bound; wait for that line (bounded).
    const std::regex listening(R"(listening on https://127\.0\.0\.1:(\d+))");
    // Up to 200 tries 25 ms apart, about 5 s. If the line never appears, `port_` stays 0.
    for (int i = 0; i < 200 && port_ == 0; ++i) {
        std::smatch match;
        const std::string log = readFile(dataDir_ / "server.log");
        if (std::regex_search(log, match, listening))
            port_ = std::stoi(match[1]);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // The server gets about 5 s to end after SIGTERM. Once it is reaped, `pid_` becomes -1, so
        // SIGKILL is sent only to a process that is still there.
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    // Released last, when the server process that used the database has ended.
    database_.reset();
}

std::unique_ptr<httplib::SSLClient> ServerProcess::client() const {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
    client->set_ca_cert_path(certFile_.c_str());
    client->enable_server_certificate_verification(true);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(10);
    client->set_read_timeout(60);
    client->set_write_timeout(60);
    return client;
}

std::string ServerProcess::lastCode(const std::string& email) const {
    const std::string outbox = readFile(dataDir_ / "outbox.log");
    // The dots of the address are escaped to match literally. Each match overwrites the one
    // before, so the newest code wins; without a match the result is empty.
    const std::regex line("To: " + std::regex_replace(email, std::regex(R"([.])"), R"(\.)") +
                          R"( \| Orbit verification code: (\d{4}))");
    std::string code;
    for (auto it = std::sregex_iterator(outbox.begin(), outbox.end(), line); it != std::sregex_iterator(); ++it)
        code = (*it)[1];
    return code;
}

std::string ServerProcess::logText() const {
    return readFile(dataDir_ / "server.log") + readFile(root_ / "console.txt");
}

} // namespace orbit::server::test
