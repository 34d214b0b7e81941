#include "core/sync/HttpClient.h"

#include "core/base/Log.h"
#include "core/base/Utils.h"
#include "core/base/Version.h"
#include "core/sync/DirectPost.h"
#include "core/sync/InFlightSet.h"
#include "core/sync/PerThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <tuple>
#include <utility>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("FwHttpClient");

// Bumped whenever the address or the pinned certificate changes: a connection that was accepted under
// the old rule must not carry its accepted certificate errors over to requests under the new one.
std::atomic<int> configGeneration{0};

struct ThreadManager {
    QNetworkAccessManager manager;
    int generation = -1;
};
QNetworkAccessManager& threadManager() {
    ThreadManager& m = PerThread<ThreadManager>::local();
    const int generation = configGeneration.load();
    if (m.generation != generation) {
        m.manager.clearConnectionCache();
        m.generation = generation;
    }
    return m.manager;
}

// At most four asynchronous requests run at once; a fifth waits in the queue. The pool is never
// destroyed, because its destructor would wait for running requests while the program exits.
QThreadPool& requestPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

// The replies in flight, so that shutdown() can abort them from another thread.
InFlightSet<QNetworkReply>& inFlight() {
    static auto* replies = new InFlightSet<QNetworkReply>;
    return *replies;
}

// From this size on a POST's body is written by the calling thread itself (see DirectPost): below it, Qt's
// hand-over costs less than a connection of its own would.
constexpr qsizetype kDirectBodyBytes = 256 * 1024;

// Certificates are compared byte by byte, so a file saved with CRLF line ends would otherwise
// never equal the text that toPem() produces.
QByteArray withoutCarriageReturns(QByteArray text) {
    text.replace('\r', QByteArray());
    return text;
}

// The certificate rule applied to a handshake's errors: the peer's certificate, or the one the errors
// name when the session has none yet.
bool acceptsPeer(const QString& requestHost, const QUrl& serviceUrl, QSslCertificate peer,
                 const QList<QSslError>& errors, const QByteArray& pinned) {
    for (const QSslError& e : errors)
        if (peer.isNull() && !e.certificate().isNull())
            peer = e.certificate();
    return HttpClient::acceptCertificate(requestHost, serviceUrl.host(), withoutCarriageReturns(peer.toPem()), pinned);
}

// How an exchange ended, whichever way it travelled.
struct Ending {
    bool closing = false; // aborted because the program is closing
    QString timedOutPhase;
    int limitMs = 0;
    bool certificateRefused = false;
    bool transportOk = false; // the whole answer arrived without a transport error
    QString error;            // the transport's reason, when there is one
};

// Whether the answer counts (a 2xx status that arrived whole), else why not.
std::pair<bool, QString> judge(int status, const Ending& ending) {
    if (ending.closing)
        return {false, QStringLiteral("the program is closing")};
    if (!ending.timedOutPhase.isEmpty())
        return {false, QStringLiteral("%1 timeout after %2 ms").arg(ending.timedOutPhase).arg(ending.limitMs)};
    if (ending.certificateRefused)
        return {false, QStringLiteral("certificate refused: ") + ending.error};
    if (status >= 200 && status < 300 && ending.transportOk)
        return {true, QString()};
    if (status != 0)
        return {false, ending.error.isEmpty() ? QStringLiteral("status %1").arg(status)
                                              : QStringLiteral("status %1: %2").arg(status).arg(ending.error)};
    return {false, ending.error};
}

} // namespace

// What the transport delivered, before the answer rules apply.
struct HttpClient::Raw {
    bool completed = false; // an HTTP status arrived and the layer accepted it (2xx)
    int status = 0;
    QByteArray body;
    QString error; // why the request failed (when !completed)
};

HttpClient::HttpClient() : baseUrl_(defaultServiceUrl()) {}

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

QUrl HttpClient::defaultServiceUrl() {
    const QString env = qEnvironmentVariable("ORBIT_SERVICE_URL");
    return QUrl(env.isEmpty() ? QString::fromUtf8(version::kServiceUrl) : env);
}

QString HttpClient::pinnedCertificatePath() {
    const QString env = qEnvironmentVariable("ORBIT_PINNED_CERT");
    if (!env.isEmpty())
        return env;
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // A build keeps the file beside the program; an installation keeps the programs in PREFIX/bin and
    // the file in PREFIX/share/orbit.
    const QString besideProgram = dir + QStringLiteral("/assets/files/ssl.crt");
    const QString installed = QDir::cleanPath(dir + QStringLiteral("/../share/orbit/ssl.crt"));
    // When neither file exists, the path beside the program is returned, so that is the one the
    // error in initialize() names.
    return !QFile::exists(besideProgram) && QFile::exists(installed) ? installed : besideProgram;
}

// Also reopens the client after a shutdown(). If the file is missing or holds no certificate, the
// pin becomes empty; requests still work, but only with servers whose certificate passes Qt's
// normal checks.
void HttpClient::initialize() {
    HttpClient& client = instance();
    client.shutDown_.store(false);
    client.setBaseUrl(defaultServiceUrl());
    QFile file(pinnedCertificatePath());
    if (!file.open(QIODevice::ReadOnly)) {
        Log::e(kTag,
               QStringLiteral("initialize() - error = ") + file.fileName() + QStringLiteral(": ") + file.errorString());
        client.setPinnedCertificate(QByteArray());
        return;
    }
    const QByteArray text = withoutCarriageReturns(file.readAll());
    if (!text.contains("-----BEGIN CERTIFICATE-----")) {
        // A placeholder asset: pin nothing rather than a text no server can present.
        Log::e(kTag, QStringLiteral("initialize() - error = no PEM certificate in ") + file.fileName());
        client.setPinnedCertificate(QByteArray());
        return;
    }
    client.setPinnedCertificate(text);
}

QUrl HttpClient::baseUrl() const {
    std::lock_guard lock(mutex_);
    return baseUrl_;
}

void HttpClient::setBaseUrl(const QUrl& url) {
    std::lock_guard lock(mutex_);
    baseUrl_ = url;
    ++configGeneration;
}

QByteArray HttpClient::pinnedCertificate() const {
    std::lock_guard lock(mutex_);
    return pinned_;
}

void HttpClient::setPinnedCertificate(const QByteArray& pem) {
    std::lock_guard lock(mutex_);
    pinned_ = withoutCarriageReturns(pem);
    // Raised while the lock is held, after the new value is in place, so a thread that sees the
    // new number also finds the new certificate.
    ++configGeneration;
}

HttpClient::Timeouts HttpClient::timeouts() const {
    std::lock_guard lock(mutex_);
    return timeouts_;
}

// Existing connections stay valid, so the generation is not raised. A request already under way
// keeps the limits it copied at its start.
void HttpClient::setTimeouts(const Timeouts& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
}

void HttpClient::shutdown() {
    shutDown_.store(true);
    DirectPost::abortAll();
    inFlight().forEach(
        [](QNetworkReply* reply) { QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection); });
}

// Asked only after Qt's own verification has reported errors, so the pin is an exception to those
// checks and not an extra condition on every connection. The match is on the full text: the pinned
// file must hold exactly one certificate as toPem() writes it, and any text before or after that
// block makes it differ.
bool HttpClient::acceptCertificate(const QString& requestHost, const QString& serviceHost, const QByteArray& peerPem,
                                   const QByteArray& pinnedPem) {
    if (pinnedPem.isEmpty() || peerPem.isEmpty())
        return false;
    if (requestHost.compare(serviceHost, Qt::CaseInsensitive) != 0)
        return false;
    return peerPem == pinnedPem;
}

HttpClient::Raw HttpClient::perform(const QString& method, const QString& url, const QByteArray* body) {
    Raw raw;
    QUrl serviceUrl;
    QByteArray pinned;
    Timeouts limits;
    {
        std::lock_guard lock(mutex_);
        serviceUrl = baseUrl_;
        pinned = pinned_;
        limits = timeouts_;
    }

    if (shutDown_.load()) {
        raw.error = QStringLiteral("the program is closing");
        return raw;
    }
    if (body && body->size() >= kDirectBodyBytes)
        return performDirect(QUrl(url), *body, serviceUrl, pinned, limits);

    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));

    QNetworkAccessManager& manager = threadManager();
    QNetworkReply* reply = body ? manager.post(request, *body) : manager.get(request);
    inFlight().insert(reply);
    // A shutdown between the check above and the registration has aborted nothing of this request.
    if (shutDown_.load())
        reply->abort();

    bool certificateRefused = false;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError>& errors) {
        if (acceptsPeer(reply->url().host(), serviceUrl, reply->sslConfiguration().peerCertificate(), errors, pinned))
            reply->ignoreSslErrors(errors);
        else
            certificateRefused = true;
    });

    // Three phases, each with its own limit: connecting (until the TLS session is up), sending the
    // request, and receiving the answer. Sending and receiving limits restart with every progress.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QString timedOut;
    QString phase = QStringLiteral("connect");
    auto arm = [&](const QString& name, int ms) {
        phase = name;
        timer.start(ms);
    };
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = phase;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [&] { arm(QStringLiteral("send"), limits.sendMs); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64, qint64) {
        if (phase != QLatin1String("receive"))
            arm(QStringLiteral("send"), limits.sendMs);
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply,
                     [&] { arm(QStringLiteral("receive"), limits.receiveMs); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64, qint64) { arm(QStringLiteral("receive"), limits.receiveMs); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    arm(phase, limits.connectMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    raw.status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    raw.body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const Ending ending{error == QNetworkReply::OperationCanceledError && shutDown_.load(),
                        timedOut,
                        timer.interval(),
                        certificateRefused,
                        error == QNetworkReply::NoError,
                        reply->errorString()};
    std::tie(raw.completed, raw.error) = judge(raw.status, ending);
    inFlight().remove(reply);
    // Finished and outside its own signals: safe to delete now (a pool thread may run no event loop
    // that would honour deleteLater()).
    delete reply;
    return raw;
}

HttpClient::Raw HttpClient::performDirect(const QUrl& url, const QByteArray& body, const QUrl& serviceUrl,
                                          const QByteArray& pinned, const Timeouts& limits) {
    const auto accept = [&](const QSslCertificate& peer, const QList<QSslError>& errors) {
        return acceptsPeer(url.host(), serviceUrl, peer, errors, pinned);
    };
    const DirectPost::Outcome outcome = DirectPost::post(url, body, {limits.connectMs, limits.sendMs, limits.receiveMs},
                                                         accept, configGeneration.load(), shutDown_);
    Raw raw;
    raw.status = outcome.answered ? outcome.status : 0;
    raw.body = outcome.body;
    const Ending ending{!outcome.answered && shutDown_.load(),
                        outcome.timedOutPhase,
                        outcome.timedOutAfterMs,
                        outcome.certificateRefused,
                        outcome.answered,
                        outcome.error};
    std::tie(raw.completed, raw.error) = judge(raw.status, ending);
    return raw;
}

namespace {

// Decodes a completed answer. Empty body: none. Invalid JSON: throws (the request counts as failed).
std::optional<JsonValue> decodeBody(const QByteArray& body) {
    if (body.trimmed().isEmpty())
        return std::nullopt;
    return JsonValue::parse(body.constData(), body.constData() + body.size());
}

// Step shared by get and post: the envelope's rc and data.
HttpResult readEnvelope(JsonValue body) {
    const JsonValue rcValue = body.is_object() && body.contains("rc") ? body["rc"] : JsonValue();
    const qint64 code = Utils::cast<qint64>(rcValue, -999);
    // The range check comes before the narrowing: 4294967296 cut down to 32 bits would become 0
    // and pass for success.
    const int rc = std::in_range<int>(code) ? int(code) : -999;
    if (rc != 0)
        return {JsonValue(), false, rc};
    // Reached only with rc 0, so the body is an object here. A missing data field still counts as
    // success, with a null value.
    auto it = body.find("data");
    return {it != body.end() ? std::move(*it) : JsonValue(), true, 0}; // answers can be megabytes: no copy
}

} // namespace

// Failures of the transport, the decoding or the status give -9, and an empty answer with status
// 200 gives -999. Other codes come from the envelope. perform() accepts any 2xx, but only 200 is
// read further: a 204 without a body ends as -9.
HttpResult HttpClient::get(const QString& path) {
    const QString url = baseUrl().toString(QUrl::FullyEncoded) + path;
    try {
        Raw raw = perform(QStringLiteral("GET"), url, nullptr);
        if (!raw.completed) {
            Log::e(kTag, QStringLiteral("get(") + url + QStringLiteral(") - error = ") + raw.error);
            return {JsonValue(), false, -9};
        }
        std::optional<JsonValue> body;
        try {
            body = decodeBody(raw.body);
        } catch (const std::exception& e) {
            Log::e(kTag, QStringLiteral("get(") + url + QStringLiteral(") - error = ") + QString::fromUtf8(e.what()));
            return {JsonValue(), false, -9};
        }
        if (raw.status != 200) {
            Log::i(kTag,
                   QStringLiteral("get(") + url + QStringLiteral(") - failure => ") + QString::fromUtf8(raw.body));
            return {JsonValue(), false, -9};
        }
        if (!body)
            return {JsonValue(), false, -999};
        return readEnvelope(std::move(*body));
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("get(") + url + QStringLiteral(") - error = ") + QString::fromUtf8(e.what()));
        return {JsonValue(), false, -9};
    }
}

// Only an object or an array can be posted; anything else returns -999 before any network work.
// The call blocks like get().
HttpResult HttpClient::post(const QString& path, const JsonValue& body) {
    const QString url = baseUrl().toString(QUrl::FullyEncoded) + path;
    if (!body.is_object() && !body.is_array()) {
        Log::e(kTag, QStringLiteral("post(") + url + QStringLiteral(") - Invalid data type to post."));
        return {JsonValue(), false, -999};
    }
    QByteArray payload;
    try {
        // Bytes that are not valid UTF-8 are replaced with the Unicode replacement character; the
        // strict default would throw and lose the whole request because of one damaged string.
        const std::string text = body.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
        payload = QByteArray(text.data(), qsizetype(text.size()));
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("post(") + url + QStringLiteral(") - error = ") + QString::fromUtf8(e.what()));
        return {JsonValue(), false, -1000};
    }
    return postText(url, payload);
}

// Takes the complete address, unlike post(), and a body that is already JSON text. An empty answer
// gives -1000 here, the same code as a failed transport, so a caller cannot tell from it whether
// the server has handled the request.
HttpResult HttpClient::postText(const QString& url, const QByteArray& payload) {
    try {
        Raw raw = perform(QStringLiteral("POST"), url, &payload);
        if (!raw.completed) {
            Log::e(kTag, QStringLiteral("post(") + url + QStringLiteral(") - error = ") + raw.error +
                             QStringLiteral("; data = ") + QString::fromUtf8(payload));
            return {JsonValue(), false, -1000};
        }
        std::optional<JsonValue> answer;
        try {
            answer = decodeBody(raw.body);
        } catch (const std::exception& e) {
            Log::e(kTag, QStringLiteral("post(") + url + QStringLiteral(") - error = ") + QString::fromUtf8(e.what()) +
                             QStringLiteral("; data = ") + QString::fromUtf8(payload));
            return {JsonValue(), false, -1000};
        }
        if (raw.status != 200) {
            Log::i(kTag,
                   QStringLiteral("post(") + url + QStringLiteral(") - failure => ") + QString::fromUtf8(raw.body));
            return {JsonValue(), false, -1000};
        }
        if (!answer)
            return {JsonValue(), false, -1000};
        return readEnvelope(std::move(*answer));
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("post(") + url + QStringLiteral(") - error = ") + QString::fromUtf8(e.what()) +
                         QStringLiteral("; data = ") + QString::fromUtf8(payload));
        return {JsonValue(), false, -1000};
    }
}

QFuture<HttpResult> HttpClient::getAsync(const QString& path) {
    return QtConcurrent::run(&requestPool(), [this, path] { return get(path); });
}

QFuture<HttpResult> HttpClient::postAsync(const QString& path, const JsonValue& body) {
    return QtConcurrent::run(&requestPool(), [this, path, body] { return post(path, body); });
}

// Moves the document into the task, which spares a copy of a large body; the overload above copies
// it, so its caller may go on changing the original.
QFuture<HttpResult> HttpClient::postAsync(const QString& path, JsonValue&& body) {
    return QtConcurrent::run(&requestPool(), [this, path, body = std::move(body)] { return post(path, body); });
}

// Sends the text as it is, without checking that it is JSON. The base address is read when the
// task starts and not when it is queued, so a change made while it waits still applies.
QFuture<HttpResult> HttpClient::postTextAsync(const QString& path, QByteArray body) {
    return QtConcurrent::run(&requestPool(), [this, path, body = std::move(body)] {
        return postText(baseUrl().toString(QUrl::FullyEncoded) + path, body);
    });
}

} // namespace orbit
