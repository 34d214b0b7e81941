#include "core/sync/DirectPost.h"

#include "core/sync/HttpAnswerReader.h"
#include "core/sync/InFlightSet.h"
#include "core/sync/PerThread.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace orbit {

namespace {

// The thread's connection, kept for its next large POST to the same place.
struct KeptConnection {
    std::unique_ptr<QSslSocket> socket;
    QString host;
    int port = 0;
    bool tls = true;
    int generation = -1;
};

// The sockets of the POSTs in flight, so that abortAll() can reach them from another thread; a socket
// leaves the set before it is deleted or kept.
InFlightSet<QSslSocket>& inFlight() {
    static auto* sockets = new InFlightSet<QSslSocket>;
    return *sockets;
}

class Registration {
public:
    explicit Registration(QSslSocket* socket) : socket_(socket) { inFlight().insert(socket_); }
    ~Registration() { inFlight().remove(socket_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    QSslSocket* socket_;
};

QByteArray requestHead(const QUrl& url, qsizetype bodySize) {
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    // Identity: the answer to a push is a few hundred bytes, and a body this client does not decode
    // must not arrive compressed.
    return "POST " + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nAccept: application/json\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(bodySize) +
           "\r\nAccept-Encoding: identity\r\nUser-Agent: Mozilla/5.0\r\nConnection: keep-alive\r\n\r\n";
}

constexpr qsizetype kPieceBytes = 64 * 1024;
constexpr qsizetype kSocketWindowBytes = 256 * 1024;

// One attempt on one connection.
struct Attempt {
    DirectPost::Outcome outcome;
    bool keepConnection = false;
    bool anyAnswerByte = false; // whether the server said anything; a silent close of a reused one is retried
};

Attempt exchange(QSslSocket& socket, bool reused, bool tls, const QUrl& url, const QByteArray& body,
                 const DirectPost::Limits& limits, const DirectPost::CertificateRule& acceptCertificate,
                 const std::atomic<bool>& stopped) {
    Attempt attempt;
    DirectPost::Outcome& outcome = attempt.outcome;
    HttpAnswerReader reader;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QString phase = QStringLiteral("connect");
    auto arm = [&](const QString& name, int ms) {
        phase = name;
        timer.start(ms);
    };
    bool finished = false;
    auto finish = [&] {
        finished = true;
        loop.quit();
    };
    // Every connection below ends with the exchange: a kept socket calls none of these lambdas later.
    QObject context;
    const Registration registration(&socket);

    // The body goes into the socket a piece at a time, as the socket drains: written at once, it would sit in
    // the socket's buffers twice over (as it is and encrypted), 4 MB more for a push document. Nothing of it
    // goes before the head, although the handshake reports written bytes too.
    bool headWritten = false;
    qsizetype sent = 0;
    auto feed = [&] {
        while (headWritten && sent < body.size() &&
               socket.bytesToWrite() + socket.encryptedBytesToWrite() < kSocketWindowBytes) {
            const qsizetype piece = qMin(kPieceBytes, body.size() - sent);
            socket.write(body.constData() + sent, piece);
            sent += piece;
        }
    };
    auto startSending = [&] {
        arm(QStringLiteral("send"), limits.sendMs);
        socket.write(requestHead(url, body.size()));
        headWritten = true;
        feed();
    };
    auto allWritten = [&] {
        return headWritten && sent == body.size() && socket.bytesToWrite() == 0 && socket.encryptedBytesToWrite() == 0;
    };
    auto onWritten = [&](qint64) {
        if (phase == QLatin1String("receive"))
            return;
        feed();
        if (allWritten())
            arm(QStringLiteral("receive"), limits.receiveMs);
        else
            arm(QStringLiteral("send"), limits.sendMs);
    };
    QObject::connect(&timer, &QTimer::timeout, &context, [&] {
        outcome.timedOutPhase = phase;
        outcome.timedOutAfterMs = timer.interval();
        socket.abort();
        finish();
    });
    QObject::connect(&socket, &QSslSocket::sslErrors, &context, [&](const QList<QSslError>& errors) {
        if (acceptCertificate(socket.peerCertificate(), errors))
            socket.ignoreSslErrors(errors);
        else
            outcome.certificateRefused = true;
    });
    QObject::connect(&socket, &QSslSocket::encrypted, &context, startSending);
    if (!tls)
        QObject::connect(&socket, &QAbstractSocket::connected, &context, startSending);
    QObject::connect(&socket, &QIODevice::bytesWritten, &context, onWritten);
    QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, &context, onWritten);
    QObject::connect(&socket, &QIODevice::readyRead, &context, [&] {
        const QByteArray data = socket.readAll();
        if (data.isEmpty())
            return;
        attempt.anyAnswerByte = true;
        arm(QStringLiteral("receive"), limits.receiveMs); // an early answer ends the sending too
        if (!reader.feed(data)) {
            outcome.error = reader.error();
            socket.abort();
            finish();
        } else if (reader.isComplete()) {
            finish();
        }
    });
    // Every way a connection ends (the server's close, an abort, a failed connect) passes here.
    QObject::connect(&socket, &QAbstractSocket::stateChanged, &context, [&](QAbstractSocket::SocketState state) {
        if (state != QAbstractSocket::UnconnectedState || finished)
            return;
        if (!reader.finishAtClose() && outcome.error.isEmpty())
            outcome.error = socket.error() == QAbstractSocket::UnknownSocketError
                                ? QStringLiteral("the server closed the connection before its answer was complete")
                                : socket.errorString();
        finish();
    });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &context, [&](QAbstractSocket::SocketError error) {
        if (finished || (error == QAbstractSocket::RemoteHostClosedError && reader.finishAtClose()))
            return; // the close itself follows
        if (outcome.error.isEmpty())
            outcome.error = socket.errorString();
        // A closed connection reports itself through stateChanged; anything else ends the attempt here.
        if (error != QAbstractSocket::RemoteHostClosedError) {
            socket.abort();
            finish();
        }
    });

    if (reused) {
        startSending();
    } else {
        arm(phase, limits.connectMs);
        const QString host = url.host();
        const quint16 port = quint16(url.port(tls ? 443 : 80));
        if (tls)
            socket.connectToHostEncrypted(host, port);
        else
            socket.connectToHost(host, port);
    }
    // A shutdown between the caller's check and the registration has aborted nothing of this POST.
    if (stopped.load())
        socket.abort();
    if (!finished && !(stopped.load()))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    if (reader.isComplete()) {
        outcome.answered = true;
        outcome.status = reader.status();
        outcome.body = reader.takeBody();
        outcome.error.clear();
        attempt.keepConnection = reader.keepsConnection() && socket.state() == QAbstractSocket::ConnectedState;
    } else if (outcome.error.isEmpty()) {
        outcome.error = stopped.load() ? QStringLiteral("Operation canceled") : socket.errorString();
    }
    return attempt;
}

} // namespace

DirectPost::Outcome DirectPost::post(const QUrl& url, const QByteArray& body, const Limits& limits,
                                     const CertificateRule& acceptCertificate, int generation,
                                     const std::atomic<bool>& stopped) {
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    KeptConnection& kept = PerThread<KeptConnection>::local();
    const bool sameTarget = kept.host == url.host() && kept.port == url.port(tls ? 443 : 80) && kept.tls == tls &&
                            kept.generation == generation;
    if (kept.socket && (!sameTarget || kept.socket->state() != QAbstractSocket::ConnectedState ||
                        (tls && !kept.socket->isEncrypted()) || kept.socket->bytesAvailable() > 0))
        kept.socket.reset();

    for (int round = 0;; ++round) {
        const bool reused = kept.socket != nullptr;
        if (!reused) {
            kept.socket = std::make_unique<QSslSocket>();
            kept.host = url.host();
            kept.port = url.port(tls ? 443 : 80);
            kept.tls = tls;
            kept.generation = generation;
        }
        Attempt attempt = exchange(*kept.socket, reused, tls, url, body, limits, acceptCertificate, stopped);
        if (!attempt.keepConnection)
            kept.socket.reset();
        // The server closed a kept connection without a word (idle too long): the request may not have
        // reached it at all, so it goes once more on a fresh one. A push sent twice changes nothing the
        // second time.
        const bool silentlyClosed = reused && !attempt.outcome.answered && !attempt.anyAnswerByte &&
                                    attempt.outcome.timedOutPhase.isEmpty() && !attempt.outcome.certificateRefused;
        if (round == 0 && silentlyClosed && !stopped.load())
            continue;
        return std::move(attempt.outcome);
    }
}

void DirectPost::abortAll() {
    inFlight().forEach(
        [](QSslSocket* socket) { QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection); });
}

} // namespace orbit
