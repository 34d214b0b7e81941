#pragma once

#include "core/sync/HttpResult.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace orbit {

// The one client of the synchronisation service. Every outcome becomes an HttpResult; nothing throws.
//
// get()/post() block the calling thread until the answer is in (they run an event loop of their own), so
// they belong on worker threads only; screens reach the service through AccountService. The push keeps
// a request travelling while it reads on, through postAsync() and the client's own thread pool.
// Each thread keeps its own connection manager, so requests of several threads never share state. A POST
// of a large body (a push document) is written by its thread itself, on a connection of that thread
// (DirectPost), under the same rules.
class HttpClient {
public:
    struct Timeouts {
        int connectMs = 120 * 1000;
        int sendMs = 600 * 1000;
        int receiveMs = 600 * 1000;
    };

    // Reads the service address (ORBIT_SERVICE_URL, else the build setting) and the pinned
    // certificate (ORBIT_PINNED_CERT, else the file pinnedCertificatePath() finds; carriage returns
    // removed). A certificate that cannot be read is logged and leaves only normal verification.
    static void initialize();
    static HttpClient& instance();

    HttpResult get(const QString& path);
    // `body` must be an object or an array; anything else is refused with -999 without sending.
    HttpResult post(const QString& path, const JsonValue& body);
    QFuture<HttpResult> getAsync(const QString& path);
    QFuture<HttpResult> postAsync(const QString& path, const JsonValue& body);
    // The same for a body the caller gives up: a document of megabytes travels without a copy.
    QFuture<HttpResult> postAsync(const QString& path, JsonValue&& body);
    // A body already in its JSON text (the caller vouches for it), sent as it stands.
    QFuture<HttpResult> postTextAsync(const QString& path, QByteArray body);

    QUrl baseUrl() const;
    void setBaseUrl(const QUrl& url);
    QByteArray pinnedCertificate() const;
    void setPinnedCertificate(const QByteArray& pem);
    Timeouts timeouts() const;
    void setTimeouts(const Timeouts& timeouts);

    // The program is closing: every request in flight is aborted at once and new ones fail without
    // being sent (a GET with -9, a POST with -1000), so no worker waits out a time-out of minutes.
    // initialize() lets requests through again.
    void shutdown();
    bool isShutDown() const { return shutDown_.load(); }

    // The certificate rule for a server certificate that failed normal verification: accepted only
    // for the service host and only when its PEM text equals the pinned text exactly.
    static bool acceptCertificate(const QString& requestHost, const QString& serviceHost, const QByteArray& peerPem,
                                  const QByteArray& pinnedPem);
    // The default address: ORBIT_SERVICE_URL when set, else the build setting.
    static QUrl defaultServiceUrl();
    // The pinned-certificate file: ORBIT_PINNED_CERT when set, else assets/files/ssl.crt beside the program,
    // else (installed) ../share/orbit/ssl.crt from the program's folder.
    static QString pinnedCertificatePath();

private:
    HttpClient();
    struct Raw;
    Raw perform(const QString& method, const QString& url, const QByteArray* body);
    Raw performDirect(const QUrl& url, const QByteArray& body, const QUrl& serviceUrl, const QByteArray& pinned,
                      const Timeouts& limits);
    HttpResult postText(const QString& url, const QByteArray& payload);

    mutable std::mutex mutex_;
    std::atomic<bool> shutDown_{false};
    QUrl baseUrl_;
    QByteArray pinned_;
    Timeouts timeouts_;
};

} // namespace orbit
