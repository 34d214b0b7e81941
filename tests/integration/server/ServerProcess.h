#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbit::server::test {

// Runs orbit-sync-server in a fresh data folder on 127.0.0.1 with a free port and a self-signed
// certificate made for this run with the openssl command; stops it on destruction. It keeps its data in
// the SQLite file, or in the database the registered factory gives (TestDatabase registers one that
// makes a fresh PostgreSQL database under ORBIT_TEST_BACKEND=postgresql). A second server made with
// `sharing` uses the first one's database and certificate: two instances serving the same accounts.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, const ServerProcess* sharing = nullptr);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& certFile() const { return certFile_; }
    // A client that trusts exactly this run's certificate and checks the host name.
    std::unique_ptr<httplib::SSLClient> client() const;
    // The newest code the outbox holds for an address, or "".
    std::string lastCode(const std::string& email) const;
    std::string logText() const;
    // A new database for a server: its --database address ("" for the SQLite file) and what keeps it alive.
    using DatabaseFactory = std::function<std::pair<std::string, std::shared_ptr<void>>()>;
    static void setDatabaseFactory(DatabaseFactory factory);

    // The --database address, or "" for the SQLite file in dataDir().
    const std::string& databaseUrl() const { return databaseUrl_; }
    int pid() const { return pid_; }

private:
    std::shared_ptr<void> database_;
    std::string databaseUrl_;
    std::filesystem::path root_;
    std::filesystem::path dataDir_;
    std::filesystem::path certFile_;
    std::filesystem::path keyFile_;
    int pid_ = -1;
    int port_ = 0;
};

} // namespace orbit::server::test
