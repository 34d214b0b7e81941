/*
 * Gives tests an HTTPS endpoint inside their own process, with a certificate made on the spot. The
 * constructor binds a free port and returns once the listener thread runs; from then on a GET or
 * POST is logged, passed to the scripted handler, and answered with the Reply it returns. Handler
 * and log are shared between the server's threads and the test's, so one mutex guards both, and a
 * condition variable wakes a test waiting for traffic. The destructor stops the listener before
 * joining its thread.
 */
#pragma once

#include <QByteArray>
#include <QUrl>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orbit::test {

// A throwaway self-signed certificate (P-256, CN=localhost) made with OpenSSL's API.
struct SelfSignedCertificate {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    QByteArray pem;

    SelfSignedCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert)
            throw std::runtime_error("cannot create a test certificate");
        // The field holds the version minus one, so 2 means X.509 v3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), long(std::random_device{}() & 0x7fffffff));
        // Starting an hour back tolerates a peer whose clock runs slightly behind. Both limits
        // count from the system clock, not from a test's fake one.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        // Issuer equals subject, as self-signing needs. The fields have to be set before
        // X509_sign, because the signature covers them.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        // data points into the BIO's own buffer without a terminator, so the n bytes are copied
        // before BIO_free releases them.
        const long n = BIO_get_mem_data(bio, &data);
        pem = QByteArray(data, int(n));
        BIO_free(bio);
    }
    ~SelfSignedCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // Both pointers are owned; a copy would free them twice.
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;
};

// An HTTPS server on 127.0.0.1 whose answers the test scripts, recording every request it receives.
class ScriptedServer {
public:
    using JsonValue = nlohmann::ordered_json;

    struct Reply {
        int status = 200;
        std::string body;
        bool cut = false; // send part of the body, then drop the connection
        // httplib compresses JSON bodies for clients that accept it; another type goes out as it is.
        std::string contentType = "application/json";
    };
    struct Request {
        std::string method;
        std::string path;
        httplib::Params params;
        std::string body;
        int remotePort = 0; // tells the client's connections apart
        JsonValue json() const { return JsonValue::parse(body); }
    };
    using Handler = std::function<Reply(const Request&)>;

    static Reply answer(const JsonValue& data) { return {200, JsonValue{{"rc", 0}, {"data", data}}.dump()}; }
    static Reply refuse(int rc) { return {200, JsonValue{{"rc", rc}}.dump()}; }

    // Without keep-alive every answer closes its connection, so stopping the server never waits for
    // an idle client connection to time out. With it, an idle connection is closed after
    // `keepAliveSeconds`.
    explicit ScriptedServer(bool keepAlive = false, int keepAliveSeconds = 5) : server_(cert_.cert, cert_.key) {
        if (!keepAlive)
            server_.set_keep_alive_max_count(1);
        server_.set_keep_alive_timeout(keepAliveSeconds);
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Request r{req.method, req.path, req.params, req.body, req.remote_port};
            Handler handler;
            {
                // The request is logged before the handler runs, so waitForRequests() can return
                // while a handler still blocks. The handler is copied out and called without the
                // lock; otherwise one that waits would block requests() and setHandler() too.
                std::lock_guard lock(mutex_);
                requests_.push_back(r);
                handler = handler_;
            }
            changed_.notify_all();
            Reply reply = handler ? handler(r) : Reply{404, "not scripted"};
            if (reply.cut) {
                // The provider runs after this lambda has returned and reply is gone, so it shares
                // ownership of the body.
                auto body = std::make_shared<std::string>(reply.body);
                // Announces twice the bytes it has: a 10-byte body is declared as 20. The first
                // call, at offset 0, writes the 10; the next, at offset 10, returns false, which
                // makes httplib give up the connection with the answer incomplete.
                res.set_content_provider(body->size() * 2, "application/json",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0)
                                                 sink.write(body->data(), body->size());
                                             return offset == 0;
                                         });
            } else {
                res.status = reply.status;
                res.set_content(reply.body, reply.contentType);
            }
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        // Binding before the thread starts means port_ is final by the time anyone can ask for
        // url().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~ScriptedServer() {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port_)); }
    int port() const { return port_; }
    const QByteArray& certificatePem() const { return cert_.pem; }

    void setHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<Request> requestsTo(const std::string& path) const {
        std::vector<Request> out;
        for (const Request& r : requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    // Blocks until at least n requests arrived (or a few seconds passed).
    bool waitForRequests(std::size_t n) {
        std::unique_lock lock(mutex_);
        // Counts requests since construction, not since the last call, so ones that arrived
        // earlier satisfy it at once. Returns false when the ten seconds run out.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_.size() >= n; });
    }

private:
    // Must stay declared before server_, which is built from its certificate and key; members are
    // initialised in declaration order.
    SelfSignedCertificate cert_;
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Handler handler_;
    std::vector<Request> requests_;
};

} // namespace orbit::test
