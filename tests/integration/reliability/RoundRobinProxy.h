#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace orbit::reliability {

// A TCP balancer on 127.0.0.1 in front of several servers: each new connection goes to the next server in
// turn and its bytes pass through untouched (TLS included). With servers that close every connection
// after one request, consecutive requests of one device alternate between the servers.
class RoundRobinProxy {
public:
    explicit RoundRobinProxy(std::vector<int> serverPorts);
    ~RoundRobinProxy();
    RoundRobinProxy(const RoundRobinProxy&) = delete;
    RoundRobinProxy& operator=(const RoundRobinProxy&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // Connections handed to each server so far, in the order of the ports given.
    std::vector<int> connectionsPerServer() const;

private:
    void acceptLoop();
    static void pipe(int client, int server);

    std::vector<int> serverPorts_;
    std::vector<std::atomic<int>> counts_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> next_{0};
    std::thread acceptThread_;
    // Connections being passed through (their threads are detached and hold this counter).
    std::shared_ptr<std::atomic<int>> active_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace orbit::reliability
