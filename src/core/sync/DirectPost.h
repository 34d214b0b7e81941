#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

namespace orbit {

// A POST of a large body, written by the calling thread straight to a socket it keeps.
//
// Qt's network access runs every request on a thread of its own and hands it the body 16 KiB at a time,
// one round trip between the two threads for each piece: a push document of 2 MB took about 45 ms to
// leave this machine over loopback (curl: 2 ms), and the server waited for it, request after request.
// Here the calling thread writes the request into the socket itself, the body in pieces of 64 KiB as the
// socket drains, and TLS frames it as fast as the kernel takes it.
// The rules are those of the rest of the client: the same certificate rule, the three phases with their
// limits, and an abort from shutdown(). The connection is kept for the thread's next large POST to the
// same place while the server keeps it open; one closed meanwhile is replaced and the request sent once
// more, as Qt does for a reused connection.
class DirectPost {
public:
    struct Limits {
        int connectMs = 0;
        int sendMs = 0;
        int receiveMs = 0;
    };
    struct Outcome {
        bool answered = false; // a whole HTTP answer arrived
        int status = 0;
        QByteArray body;
        QString error;         // why there is no answer
        QString timedOutPhase; // "connect", "send" or "receive" when a limit ran out
        int timedOutAfterMs = 0;
        bool certificateRefused = false;
    };
    // Whether a certificate that failed normal verification is accepted after all.
    using CertificateRule = std::function<bool(const QSslCertificate& peer, const QList<QSslError>& errors)>;

    // `generation` names the client's configuration: a connection made under another one is not reused.
    // Once `stopped` is set, the POST is aborted (abortAll) and not sent again.
    static Outcome post(const QUrl& url, const QByteArray& body, const Limits& limits,
                        const CertificateRule& acceptCertificate, int generation, const std::atomic<bool>& stopped);
    // Aborts every POST in flight, from any thread (each socket is aborted on its own thread).
    static void abortAll();
};

} // namespace orbit
