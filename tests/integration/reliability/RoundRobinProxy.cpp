/*
 * Relays TCP connections from one loopback port to several server ports in rotation. The
 * constructor binds the port and starts the accept thread, which pairs each client with a server
 * connection and hands both sockets to a detached thread running pipe(). The destructor ends the
 * accept thread, then waits up to about five seconds for the relays. If setup fails, no thread
 * starts and port_ stays 0, which is how running() reports it.
 */
#include "RoundRobinProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace orbit::reliability {

namespace {

int connectTo(int port) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(sock);
        return -1;
    }
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return sock;
}

} // namespace

RoundRobinProxy::RoundRobinProxy(std::vector<int> serverPorts)
    : serverPorts_(std::move(serverPorts)), counts_(serverPorts_.size()) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port is left at 0, so the system picks a free one; getsockname() below reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 64) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

RoundRobinProxy::~RoundRobinProxy() {
    // Set before the shutdown, so that the accept loop sees it on waking. The join comes before
    // the close, so the thread cannot be using a descriptor already given up.
    stopping_ = true;
    if (listener_ >= 0)
        shutdown(listener_, SHUT_RDWR);
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (listener_ >= 0)
        close(listener_);
    // The servers close each connection after its answer; wait a little for those still open.
    for (int i = 0; i < 100 && active_->load() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

std::vector<int> RoundRobinProxy::connectionsPerServer() const {
    std::vector<int> counts;
    for (const auto& count : counts_)
        counts.push_back(count.load());
    return counts;
}

void RoundRobinProxy::acceptLoop() {
    while (!stopping_) {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, 100) <= 0)
            continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        // The turn advances even if the connection then fails: that client is closed and the next
        // one gets the following server.
        const std::size_t index = static_cast<std::size_t>(next_++) % serverPorts_.size();
        const int server = connectTo(serverPorts_[index]);
        if (server < 0) {
            close(client);
            continue;
        }
        ++counts_[index];
        // Counted before the thread starts, so the destructor cannot miss a relay about to begin.
        // The thread holds its own reference to the counter, which stays valid even if the proxy
        // is destroyed first.
        ++*active_;
        std::thread([client, server, active = active_] {
            pipe(client, server);
            --*active;
        }).detach();
    }
}

void RoundRobinProxy::pipe(int client, int server) {
    char buffer[65536];
    pollfd entries[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    bool open = true;
    while (open) {
        // Bounded: a connection that stays silent for a minute is given up.
        if (poll(entries, 2, 60000) <= 0)
            break;
        for (int i = 0; i < 2 && open; ++i) {
            if (!(entries[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = recv(entries[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                open = false;
                break;
            }
            const int to = entries[1 - i].fd;
            for (ssize_t sent = 0; sent < n;) {
                // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
                // write to a closed peer into an error instead of a SIGPIPE that would end the
                // process.
                const ssize_t m = send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
                if (m <= 0) {
                    open = false;
                    break;
                }
                sent += m;
            }
        }
    }
    close(client);
    close(server);
}

} // namespace orbit::reliability
