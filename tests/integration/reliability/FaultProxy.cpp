/*
 * Stands between the client and the real server, forwards each request over a new TLS connection
 * and spoils one chosen answer. A test arms a fault with a request number, runs a synchronisation,
 * then reads the request count and whether the fault fired. The server runs on its own thread, so
 * a mutex guards the armed fault and its target, while the two results are atomics that the test
 * reads without it.
 */
#include "FaultProxy.h"

#include <chrono>
#include <cstdlib>

#include <stdlib.h>

namespace orbit::reliability {

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::None:
        return "none";
    case Fault::CutBeforeServer:
        return "cut before the server";
    case Fault::CutAfterServer:
        return "cut after the server";
    case Fault::Refused:
        return "refused (rc -1)";
    case Fault::HttpError:
        return "HTTP 503";
    case Fault::TimeOut:
        return "time-out";
    case Fault::Truncated:
        return "truncated answer";
    case Fault::NotJson:
        return "not JSON";
    case Fault::WrongShape:
        return "wrong shape";
    }
    return "?";
}

// Each early return leaves the port at 0, which running() reports as false, so a test must check
// that before using the proxy.
FaultProxy::FaultProxy(int serverPort, std::filesystem::path serverCert)
    : serverPort_(serverPort), serverCert_(std::move(serverCert)) {
    // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/orbit-proxy-XXXXXX";
    dir_ = mkdtemp(pattern);
    cert_ = dir_ / "proxy.crt";
    key_ = dir_ / "proxy.key";
    const std::string openssl = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                "-subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
                                key_.string() + "' -out '" + cert_.string() + "' 2>/dev/null";
    if (std::system(openssl.c_str()) != 0)
        return;
    server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
    if (!server_->is_valid())
        return;
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_timeout(5);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Binding before the thread starts makes the chosen port known here; the loop below then waits
    // up to one second (200 times 5 ms) for the server to run.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 200 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

FaultProxy::~FaultProxy() {
    // stop() ends the listening loop; without it the join would wait forever.
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void FaultProxy::arm(Fault fault, int n) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
    target_ = n;
    count_.store(0);
    injected_.store(false);
}

void FaultProxy::handle(const httplib::Request& req, httplib::Response& res) {
    Fault fault = Fault::None;
    // Only paths that start with /syncData/ count, so logins and sign-ups pass through without
    // shifting the numbering.
    if (req.path.rfind("/syncData/", 0) == 0) {
        std::lock_guard lock(mutex_);
        // The count rises even with no fault armed, which is how a clean run measures its
        // requests. With n = 3 the third request matches and later ones pass, so a fault fires
        // once per arm().
        if (++count_ == target_ && fault_ != Fault::None) {
            fault = fault_;
            injected_.store(true);
        }
    }
    auto cut = [&res] {
        // Headers go out, then the body provider fails: the connection closes mid-answer.
        res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
    };
    if (fault == Fault::CutBeforeServer)
        return cut();
    // This and the cut above return before anything is forwarded, so the server never handles the
    // request.
    if (fault == Fault::Refused)
        return res.set_content(R"({"rc":-1})", "application/json");

    httplib::SSLClient upstream("127.0.0.1", serverPort_);
    upstream.set_ca_cert_path(serverCert_.c_str());
    upstream.enable_server_certificate_verification(true);
    upstream.set_read_timeout(60);
    // Without it each forwarded request waited for the server's delayed acknowledgement (tens of
    // milliseconds), which doubled the time of every scenario here.
    upstream.set_tcp_nodelay(true);
    // The target, unlike the path, keeps the query string. The server has handled the request once
    // this returns an answer, so the faults below lose only the reply.
    httplib::Result answer =
        req.method == "POST" ? upstream.Post(req.target.c_str(), req.body, req.get_header_value("Content-Type").c_str())
                             : upstream.Get(req.target.c_str());
    if (!answer) {
        res.status = 502;
        return;
    }
    switch (fault) {
    case Fault::CutAfterServer:
        return cut();
    case Fault::HttpError:
        res.status = 503;
        return res.set_content("Service Unavailable", "text/plain");
    case Fault::TimeOut:
        std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
        // After the wait the genuine answer is still sent; a client with a limit of 750 ms, half
        // of kHoldMs, has given up by then.
        break;
    case Fault::Truncated:
        // Half of a 100-byte body is 50 bytes, sent as a complete response, so the failure shows
        // in parsing and not in the transfer.
        return res.set_content(answer->body.substr(0, answer->body.size() / 2), "application/json");
    case Fault::NotJson:
        return res.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
    case Fault::WrongShape:
        // Pull expects an object, push an array of table entries: each gets the other's shape.
        return res.set_content(req.path.find("pull") != std::string::npos
                                   ? R"({"rc":0,"data":[{"Table":"Plan","Done":1,"SyncPoint":1}]})"
                                   : R"({"rc":0,"data":[{"Done":1,"SyncPoint":"soon"}]})",
                               "application/json");
    default:
        break;
    }
    res.status = answer->status;
    res.set_content(answer->body, answer->get_header_value("Content-Type").c_str());
}

} // namespace orbit::reliability
