/*
 * Appends time-stamped lines to a single log file through a raw file descriptor. initialize()
 * opens the file, and until it has succeeded every line is dropped. i() and e() share one path
 * that formats the line, masks the message and writes it. The descriptor is shared by all threads,
 * so it is read and changed only under logMutex.
 */
#include "core/base/Log.h"

#include "core/base/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace orbit {

namespace {
std::mutex logMutex;
int logFd = -1;

qint64 nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void writeLine(bool error, const QString& tag, const QString& message) {
    try {
        // Formatted before the lock is taken, so that other threads wait only for the write
        // itself.
        const QByteArray bytes = (Log::formatLine(nowMicros(), error, tag, message) + QLatin1Char('\n')).toUtf8();
        std::lock_guard lock(logMutex);
        if (logFd < 0)
            return;
        ssize_t ignored = ::write(logFd, bytes.constData(), size_t(bytes.size()));
        (void)ignored;
    } catch (...) {
        // A log line is never worth failing the caller for.
    }
}
} // namespace

void Log::initialize() {
    try {
        const QString path = Paths::logFile();
        std::lock_guard lock(logMutex);
        // A repeated call closes the earlier descriptor first, which would otherwise leak.
        if (logFd >= 0) {
            ::close(logFd);
            logFd = -1;
        }
        if (path.isEmpty())
            return;
        QFileInfo info(path);
        if (!QDir().mkpath(info.absolutePath()))
            return;
        int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
        // The size is checked only here, so the file can grow past kMaxBytes during a run and is
        // emptied at the next initialize().
        if (info.exists() && info.size() > kMaxBytes)
            flags |= O_TRUNC; // cut back to empty; there is no rotation
        logFd = ::open(QFile::encodeName(path).constData(), flags, 0644);
    } catch (...) {
        logFd = -1;
    }
}

void Log::close() {
    std::lock_guard lock(logMutex);
    if (logFd >= 0)
        ::close(logFd);
    logFd = -1;
}

bool Log::isOpen() {
    std::lock_guard lock(logMutex);
    return logFd >= 0;
}

void Log::i(const QString& tag, const QString& message) {
    writeLine(false, tag, message);
}

void Log::e(const QString& tag, const QString& message) {
    writeLine(true, tag, message);
}

QString Log::formatLine(qint64 epochMicros, bool error, const QString& tag, const QString& message) {
    // Rounds down for times before 1970 too, which keeps micros within 0..999. For -1 this gives
    // ms = -1 and micros = 999, where plain division would give 0 and -1.
    const qint64 ms = epochMicros >= 0 ? epochMicros / 1000 : -((-epochMicros + 999) / 1000);
    const int micros = int(epochMicros - ms * 1000);
    QString stamp = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Three more digits follow the milliseconds only when needed: 1500 ends in ".001500", 2000 in
    // ".002".
    if (micros != 0)
        stamp += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return stamp + (error ? QStringLiteral(" (E) ") : QStringLiteral(" (I) ")) + tag + QStringLiteral(" : ") +
           maskSecrets(message);
}

QString Log::maskSecrets(const QString& text) {
    static const QRegularExpression queryParam(QStringLiteral(R"(([?&](?:pwd|token)=)[^&#\s"')]*)"));
    static const QRegularExpression jsonMember(
        QStringLiteral(R"re(("(?:LoginToken|token|pwd|password)"\s*:\s*")[^"]*")re"));
    // A cheap test that spares most lines the regular expressions; "oken" covers both "token" and
    // "LoginToken".
    if (!text.contains(QLatin1String("pwd")) && !text.contains(QLatin1String("oken")) &&
        !text.contains(QLatin1String("password")))
        return text;
    QString out = text;
    out.replace(queryParam, QStringLiteral("\\1***"));
    // The pattern also consumes the closing quote, so the replacement puts it back.
    out.replace(jsonMember, QStringLiteral("\\1***\""));
    return out;
}

} // namespace orbit
