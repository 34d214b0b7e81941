#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace orbit::server {

// What a request handler may change about how its connection answers.
class RequestContext {
public:
    using Clock = std::chrono::steady_clock;

    // The client's address: the peer's, or the one a balancer's PROXY line gave.
    const std::string& source() const { return source_; }
    // Sends the answer at `when` from the server's timer thread and closes the connection; the request
    // thread is free at once.
    void answerAt(Clock::time_point when) { answerAt_ = when; }
    // Gives the rest of the request (a body being read) until `deadline`.
    void extendDeadline(Clock::time_point deadline);
    // Closes the connection after this answer (an unread body cannot be skipped).
    void closeAfter() { closeAfter_ = true; }

    bool deferred() const { return answerAt_ != Clock::time_point(); }
    bool closing() const { return closeAfter_ || deferred(); }

private:
    friend class TlsHttpServer;
    friend class TlsStream;
    std::string source_;
    Clock::time_point deadline_;
    Clock::time_point answerAt_;
    bool closeAfter_ = false;
};

// HTTPS on top of cpp-httplib's request handling, with its own connection handling so that no client can
// hold a request thread for long: the TLS handshake and each request's line and headers must arrive
// within `requestSeconds`; a body and an answer move at a minimum rate; an idle connection closes after
// `keepAliveSeconds`; delayed answers wait on a timer thread, not on a request thread.
class TlsHttpServer : public httplib::Server {
public:
    struct Limits {
        int requestSeconds = 10;
        int bytesPerSecond = 32768;
        int keepAliveSeconds = 5;
        int keepAliveRequests = 1000;
        bool proxyProtocol = false;
        int maxDeferredAnswers = 4096;
    };

    explicit TlsHttpServer(Limits limits);
    ~TlsHttpServer() override;

    bool loadCertificate(const std::string& certFile, const std::string& keyFile, std::string& error);
    bool is_valid() const override { return context_ != nullptr; }
    const Limits& limits() const { return limits_; }

    // The request the calling thread is handling, or null outside a request.
    static RequestContext* currentRequest();

private:
    bool process_and_close_socket(socket_t sock) override;

    class DeferredAnswers;
    Limits limits_;
    SSL_CTX* context_ = nullptr;
    std::unique_ptr<DeferredAnswers> deferred_;
};

} // namespace orbit::server
