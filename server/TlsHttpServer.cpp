/*
 * Serves HTTPS by running cpp-httplib's request parser over non-blocking OpenSSL sockets. Each
 * connection passes through an optional PROXY line, the TLS handshake and a keep-alive loop, where
 * a fresh RequestContext and TlsStream serve one request. A handler reaches that context through a
 * thread-local pointer and can postpone the answer; the stream then collects the bytes and hands
 * them, with the socket, to DeferredAnswers. Exactly one side owns the SSL object and socket at a
 * time. Waits on a client go through poll with a deadline, so a silent client cannot hold its
 * thread indefinitely.
 */
#include "TlsHttpServer.h"

#include "ServerLog.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

namespace orbit::server {

namespace {

using Clock = RequestContext::Clock;

// Points to the context on the stack of process_and_close_socket, and is set only while
// process_request runs, so the pointer must not be kept after the handler returns.
thread_local RequestContext* activeRequest = nullptr;

// Clamped on both sides: poll treats a negative timeout as endless, so a deadline already passed
// must give 0, and the upper bound of one day (86,400,000 ms) fits an int.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
}

// Waits until the socket is ready for `events` or the deadline has passed.
bool waitFor(int sock, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{sock, events, 0};
        const int ready = poll(&entry, 1, millisecondsUntil(deadline));
        // A hang-up or error also counts as ready, so that the caller's next read or write reports
        // the actual failure.
        if (ready > 0)
            return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
        // An interrupted poll is repeated with the time left computed again, so signals do not
        // lengthen the wait.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Runs an OpenSSL call on a non-blocking socket until it completes, fails or the deadline passes.
template <typename Call> int untilDone(SSL* ssl, int sock, Clock::time_point deadline, Call call) {
    for (;;) {
        // SSL_get_error also looks at the thread's error queue; an old entry left there would make
        // this call look failed.
        ERR_clear_error();
        const int result = call();
        if (result > 0)
            return result;
        const int error = SSL_get_error(ssl, result);
        // The direction to wait for comes from OpenSSL, not from the kind of call: a handshake
        // needs both, and a read may have to send protocol data first.
        if (error == SSL_ERROR_WANT_READ) {
            if (!waitFor(sock, POLLIN, deadline))
                return -1;
        } else if (error == SSL_ERROR_WANT_WRITE) {
            if (!waitFor(sock, POLLOUT, deadline))
                return -1;
        } else {
            // 0 means the peer ended the TLS session with close_notify; a timeout or any other
            // failure is -1.
            return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
        }
    }
}

// Gives an empty string for a family other than IPv4 or IPv6.
std::string addressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

// Reads the PROXY protocol v1 line ("PROXY TCP4 src dst sport dport\r\n", at most 107 bytes) that a
// balancer sends before anything else; returns the source address, "" for "PROXY UNKNOWN", or nothing
// when the line is missing or malformed.
std::optional<std::string> readProxyLine(int sock, Clock::time_point deadline) {
    std::string line;
    while (line.size() < 107) {
        char c = 0;
        // Read one byte at a time, because the TLS handshake follows directly: a byte taken past
        // the line end would be missing when OpenSSL reads the socket.
        const ssize_t n = recv(sock, &c, 1, 0);
        if (n == 1) {
            line.push_back(c);
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
                break;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(sock, POLLIN, deadline))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    std::istringstream words(line);
    std::string proxy, family, source;
    words >> proxy >> family >> source;
    if (proxy != "PROXY")
        return std::nullopt;
    // Distinct from nullopt: the line is valid but names no client, so the caller keeps the peer's
    // own address.
    if (family == "UNKNOWN")
        return std::string();
    // The parsed address is discarded, since only its validity matters; in6_addr has 16 bytes and
    // so holds the 4 of an IPv4 address as well.
    in6_addr parsed{};
    if ((family == "TCP4" && inet_pton(AF_INET, source.c_str(), &parsed) == 1) ||
        (family == "TCP6" && inet_pton(AF_INET6, source.c_str(), &parsed) == 1))
        return source;
    return std::nullopt;
}

} // namespace

// Only moves the deadline later; an earlier time is ignored. TlsStream looks at the deadline on
// each read, so the change applies from the next one.
void RequestContext::extendDeadline(Clock::time_point deadline) {
    deadline_ = std::max(deadline_, deadline);
}

// The connection as cpp-httplib reads and writes it. Every read and write ends at the request's deadline;
// a deferred answer is collected instead of sent.
class TlsStream : public httplib::Stream {
public:
    TlsStream(SSL* ssl, int sock, RequestContext& request, std::string peer, int peerPort, int bytesPerSecond)
        : ssl_(ssl), sock_(sock), request_(request), peer_(std::move(peer)), peerPort_(peerPort),
          bytesPerSecond_(bytesPerSecond) {}

    // Bytes OpenSSL has already decrypted no longer show on the socket, so they are checked first;
    // poll alone could wait for data that is already here.
    bool is_readable() const override { return SSL_pending(ssl_) > 0 || waitFor(sock_, POLLIN, request_.deadline_); }
    // The deadline is the present moment, so this asks poll once and does not wait.
    bool is_writable() const override { return waitFor(sock_, POLLOUT, Clock::now()); }

    ssize_t read(char* ptr, size_t size) override {
        // untilDone looks at the deadline only when it has to wait, so a client that keeps data
        // flowing would otherwise read on past it.
        if (Clock::now() >= request_.deadline_)
            return -1;
        // SSL_read takes an int length; the cap of 1 MiB keeps a large size_t from overflowing it.
        // A shorter read is normal for the caller.
        const int chunk = static_cast<int>(std::min<size_t>(size, 1 << 20));
        return untilDone(ssl_, sock_, request_.deadline_, [&] { return SSL_read(ssl_, ptr, chunk); });
    }

    ssize_t write(const char* ptr, size_t size) override {
        // Reports the bytes as written, so cpp-httplib finishes the response normally. The handler
        // must therefore choose the delay before the response is written.
        if (request_.deferred()) {
            held_.append(ptr, size);
            return static_cast<ssize_t>(size);
        }
        // An answer moves at least at the minimum rate: a client that stops reading is dropped.
        const auto deadline = Clock::now() + std::chrono::seconds(10) +
                              std::chrono::milliseconds(static_cast<int64_t>(size) * 1000 / bytesPerSecond_);
        // The time allowed depends on the size of this write: at 32768 bytes per second, 65536
        // bytes get 10 s plus 2 s. The request's own deadline plays no part here.
        size_t written = 0;
        while (written < size) {
            const int chunk = static_cast<int>(std::min<size_t>(size - written, 1 << 20));
            // A retry repeats the same pointer and length, as OpenSSL expects after WANT_READ or
            // WANT_WRITE; partial writes are enabled, so n may be less than chunk.
            const int n = untilDone(ssl_, sock_, deadline, [&] { return SSL_write(ssl_, ptr + written, chunk); });
            if (n <= 0)
                return -1;
            written += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        // Behind a balancer the address is the one from the PROXY line, while the port is still
        // that of the direct peer.
        ip = request_.source_;
        port = peerPort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            ip = addressText(address);
            port = portOf(address);
        }
    }
    socket_t socket() const override { return sock_; }

    // Moves the collected answer out, so it is called once, after process_request has returned.
    std::string takeHeld() { return std::move(held_); }

private:
    SSL* ssl_;
    int sock_;
    RequestContext& request_;
    std::string peer_;
    int peerPort_;
    int bytesPerSecond_;
    std::string held_;
};

// Answers that wait for their time: one thread sends each when due and closes its connection.
class TlsHttpServer::DeferredAnswers {
public:
    explicit DeferredAnswers(std::size_t capacity) : capacity_(capacity), thread_([this] { run(); }) {}

    // The thread is joined first, so the remaining entries can be closed without the lock. Answers
    // still waiting are dropped unsent.
    ~DeferredAnswers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        for (auto& [due, answer] : waiting_)
            close(answer.ssl, answer.sock, false);
    }

    // Takes the connection; false when too many answers wait already (the caller then closes it).
    bool add(Clock::time_point due, SSL* ssl, int sock, std::string bytes) {
        {
            std::lock_guard lock(mutex_);
            // On false the caller still owns ssl and sock and must close them; on true they belong
            // to this class.
            if (stopping_ || waiting_.size() >= capacity_)
                return false;
            waiting_.emplace(due, Answer{ssl, sock, std::move(bytes)});
        }
        // The new answer may be due before the one the thread is sleeping for, so the thread has
        // to look at the front again.
        wake_.notify_all();
        return true;
    }

    // Frees both the TLS session and the socket. orderly must be false after a failed TLS call,
    // since OpenSSL does not allow SSL_shutdown after a fatal error. SSL_free leaves a descriptor
    // given by SSL_set_fd open, hence the separate close.
    static void close(SSL* ssl, int sock, bool orderly) {
        if (orderly)
            SSL_shutdown(ssl); // one attempt: the close_notify is a courtesy
        SSL_free(ssl);
        // Whatever the client sent that was not read (a refused request's body) is discarded first:
        // closing over unread data resets the connection, and the reset can overtake the answer.
        shutdown(sock, SHUT_WR);
        char discard[16384];
        // Bounded to 64 reads of 16 KiB, 1 MiB in all, and never waits, so a client that keeps
        // sending cannot hold the thread here.
        for (int i = 0; i < 64 && recv(sock, discard, sizeof discard, MSG_DONTWAIT) > 0; ++i) {
        }
        ::close(sock);
    }

private:
    struct Answer {
        SSL* ssl;
        int sock;
        std::string bytes;
    };

    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (waiting_.empty()) {
                wake_.wait(lock);
                continue;
            }
            // The map is ordered by due time, so the first entry is the next to send; a multimap
            // lets several answers share one time.
            const Clock::time_point due = waiting_.begin()->first;
            if (Clock::now() < due) {
                // Whatever ends the wait, the loop starts over: stopping, a new earliest answer
                // and a spurious wake-up are all handled by checking again.
                wake_.wait_until(lock, due);
                continue;
            }
            // The entry leaves the map before the lock is released, so this thread alone owns the
            // connection while sending, and add is not blocked by a slow client.
            Answer answer = std::move(waiting_.begin()->second);
            waiting_.erase(waiting_.begin());
            lock.unlock();
            // Small answers; a client that does not take one within a second loses it.
            const auto deadline = Clock::now() + std::chrono::seconds(1);
            std::size_t written = 0;
            bool ok = true;
            while (ok && written < answer.bytes.size()) {
                const int chunk = static_cast<int>(answer.bytes.size() - written);
                const int n = untilDone(answer.ssl, answer.sock, deadline,
                                        [&] { return SSL_write(answer.ssl, answer.bytes.data() + written, chunk); });
                ok = n > 0;
                if (ok)
                    written += static_cast<std::size_t>(n);
            }
            close(answer.ssl, answer.sock, ok);
            lock.lock();
        }
    }

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, Answer> waiting_;
    bool stopping_ = false;
    // Declared last, because the thread starts during construction and run uses the mutex, the map
    // and the flag above.
    std::thread thread_;
};

TlsHttpServer::TlsHttpServer(Limits limits)
    : limits_(limits),
      deferred_(std::make_unique<DeferredAnswers>(static_cast<std::size_t>(limits.maxDeferredAnswers))) {}

TlsHttpServer::~TlsHttpServer() {
    // Ends the timer thread and closes its connections before the context they were made from is
    // released.
    deferred_.reset();
    if (context_)
        SSL_CTX_free(context_);
}

// Builds and checks a complete new context before replacing the old one, so a failed load leaves
// the server with the certificate it had.
bool TlsHttpServer::loadCertificate(const std::string& certFile, const std::string& keyFile, std::string& error) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) {
        error = "cannot create a TLS context";
        return false;
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    // With partial writes SSL_write may return after part of the data, which is why both senders
    // loop over the rest.
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        SSL_CTX_free(context);
        error = "cannot load the certificate " + certFile + " or its key";
        return false;
    }
    // Connections already open hold their own reference to the old context, so releasing ours does
    // not cut them off.
    if (context_)
        SSL_CTX_free(context_);
    context_ = context;
    return true;
}

RequestContext* TlsHttpServer::currentRequest() {
    return activeRequest;
}

bool TlsHttpServer::process_and_close_socket(socket_t sock) {
    // The deadlines depend on this: on a blocking socket the OpenSSL calls would wait inside the
    // kernel instead of returning to poll.
    fcntl(sock, F_SETFL, fcntl(sock, F_GETFL, 0) | O_NONBLOCK);
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    RequestContext request;
    request.source_ = addressText(peer);
    request.deadline_ = Clock::now() + std::chrono::seconds(limits_.requestSeconds);

    if (limits_.proxyProtocol) {
        // The line arrives in plain text before the handshake and shares one deadline with it.
        const auto source = readProxyLine(sock, request.deadline_);
        if (!source) {
            ::close(sock);
            return false;
        }
        if (!source->empty())
            request.source_ = *source;
    }
    SSL* ssl = SSL_new(context_);
    if (!ssl) {
        ::close(sock);
        return false;
    }
    SSL_set_fd(ssl, sock);
    if (untilDone(ssl, sock, request.deadline_, [&] { return SSL_accept(ssl); }) <= 0) {
        DeferredAnswers::close(ssl, sock, false);
        return false;
    }

    bool orderly = true;
    for (int served = 0;;) {
        if (served > 0) {
            // Between requests a connection may stay idle for the keep-alive time only.
            const auto idleUntil = Clock::now() + std::chrono::seconds(limits_.keepAliveSeconds);
            // The next request may already be decrypted in OpenSSL's buffer, where poll would not
            // see it.
            if (SSL_pending(ssl) == 0 && !waitFor(sock, POLLIN, idleUntil))
                break;
        }
        const std::string source = request.source_;
        // Clears the previous request's deadline, delay and closing flag; only the source address
        // belongs to the whole connection.
        request = RequestContext();
        request.source_ = source;
        request.deadline_ = Clock::now() + std::chrono::seconds(limits_.requestSeconds);
        TlsStream stream(ssl, sock, request, request.source_, portOf(peer), limits_.bytesPerSecond);
        // Counts the request about to be served: with a limit of 1000, the 1000th is told that it
        // is the last.
        const bool last = ++served >= limits_.keepAliveRequests || !is_running();
        bool closed = false;
        activeRequest = &request;
        const bool ok = process_request(stream, last, closed, [](httplib::Request&) {});
        activeRequest = nullptr;
        if (request.deferred()) {
            // After a successful add the timer thread owns the connection and may already have
            // closed it, so neither ssl nor sock may be touched again.
            if (deferred_->add(request.answerAt_, ssl, sock, stream.takeHeld()))
                return true;
            ServerLog::info("too many delayed answers waiting: connection from " + request.source_ + " dropped");
            orderly = false;
            break;
        }
        if (!ok) {
            orderly = false;
            break;
        }
        if (closed || last || request.closing())
            break;
    }
    DeferredAnswers::close(ssl, sock, orderly);
    return true;
}

} // namespace orbit::server
