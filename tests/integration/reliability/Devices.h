#pragma once

#include "ServerProcess.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace orbit::reliability {

// One simulated installation: its own ORBIT_HOME (log, preferences, secrets, database).
class Device {
public:
    // Homes live in memory where the system offers it (/dev/shm): the runs write thousands of small
    // transactions, and waiting for the disk on each would only slow them down.
    explicit Device(QString name);
    const QString& name() const { return name_; }
    QString home() const { return dir_.path(); }
    QString logText() const;

private:
    QString name_;
    QTemporaryDir dir_;
};

// The process holds one set of singletons (database, preferences, settings, log); activating a device
// closes the current set and opens the device's own, as a restart of the program over that folder would.
class DeviceSwitch {
public:
    static void activate(const Device& device);
    // Leaves no device active (closes the singletons).
    static void deactivate();
    static const Device* active();
};

class RoundRobinProxy;

// The server for a batch of runs, and fresh accounts on it (one per run, so runs never see each other).
// With PostgreSQL (ORBIT_TEST_BACKEND=postgresql) and `instances` 2, two server processes share the
// database behind a round-robin balancer and close every connection after one request, so consecutive
// requests of a device alternate between them.
class TestServer {
public:
    explicit TestServer(std::vector<std::string> extraArgs = {}, int instances = 1);
    ~TestServer();
    bool running() const;
    // The first instance (the only one without PostgreSQL).
    const server::test::ServerProcess& process() const { return *processes_.front(); }
    // Connections the balancer gave each instance; empty with one instance.
    std::vector<int> connectionsPerInstance() const;
    QString serviceUrl() const;
    // Points the process's client at this server and pins its certificate.
    void useFromClient() const;
    // Signs a new account up through the client on the active device (which then holds its login).
    // Returns the e-mail address, or "" on failure.
    std::string signUpActive(const std::string& email, const std::string& password) const;

private:
    std::vector<std::unique_ptr<server::test::ServerProcess>> processes_;
    std::unique_ptr<RoundRobinProxy> proxy_;
};

} // namespace orbit::reliability
