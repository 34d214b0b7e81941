#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orbit::reliability {

// What the proxy does to one synchronisation request instead of passing the answer through.
enum class Fault {
    None,
    CutBeforeServer, // the connection breaks before the request reaches the server
    CutAfterServer,  // the server handled the request, the connection breaks during its answer
    Refused,         // the server refuses (rc -1) without handling the request
    HttpError,       // the server handled the request, the answer is an HTTP 503
    TimeOut,         // the server handled the request, the answer comes after the client gave up
    Truncated,       // the server handled the request, its answer arrives cut off (invalid JSON)
    NotJson,         // an HTML error page with status 200
    WrongShape,      // valid JSON whose data has the wrong shape for the request
};
const char* faultName(Fault fault);

// An HTTPS proxy in front of the real server, on 127.0.0.1 with its own certificate, that passes every
// request through and injects one fault into the n-th synchronisation request (/syncData/...).
class FaultProxy {
public:
    FaultProxy(int serverPort, std::filesystem::path serverCert);
    ~FaultProxy();
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    const std::filesystem::path& certFile() const { return cert_; }

    // Counts synchronisation requests from zero again and arms `fault` for request number `n` (1-based).
    void arm(Fault fault, int n);
    int syncRequests() const { return count_.load(); }
    bool injected() const { return injected_.load(); }
    // How long the time-out fault holds its answer back (the client's receive limit must be shorter).
    static constexpr int kHoldMs = 1500;

private:
    void handle(const httplib::Request& req, httplib::Response& res);

    std::filesystem::path dir_;
    std::filesystem::path cert_;
    std::filesystem::path key_;
    int serverPort_;
    std::filesystem::path serverCert_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    Fault fault_ = Fault::None;
    int target_ = 0;
    std::atomic<int> count_{0};
    std::atomic<bool> injected_{false};
};

} // namespace orbit::reliability
