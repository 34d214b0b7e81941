#include "core/base/SecretStore.h"

#include "core/base/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <qt6keychain/keychain.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbit {

namespace {
const QString kService = QStringLiteral("Orbit");

bool secretServiceAvailable() {
    if (qEnvironmentVariable("ORBIT_SECRET_STORE") == QLatin1String("file"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

// Secrets of different ORBIT_HOME folders (tests, several profiles) must not see each other.
QString keyFor(const QString& folder, const QString& key) { return folder + QLatin1Char('/') + key; }
} // namespace

SecretStore::SecretStore(QString folder)
    : folder_(std::move(folder)), backend_(secretServiceAvailable() ? Backend::Keychain : Backend::File) {}

QString SecretStore::filePath() const { return folder_ + QStringLiteral("/orbit_secrets.json"); }

bool SecretStore::read(const QString& key, QString& value) const {
    value.clear();
    if (backend_ == Backend::File)
        return readFile(key, value);
    QKeychain::ReadPasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(keyFor(folder_, key));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() == QKeychain::EntryNotFound)
        return true;
    if (job.error() != QKeychain::NoError) {
        Log::e(QStringLiteral("SecretStore"), QStringLiteral("read() - failed with ") + job.errorString());
        return false;
    }
    value = job.textData();
    return true;
}

bool SecretStore::write(const QString& key, const QString& value) const {
    if (backend_ == Backend::File)
        return writeFile(key, value);
    QKeychain::WritePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(keyFor(folder_, key));
    job.setTextData(value);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError) {
        Log::e(QStringLiteral("SecretStore"), QStringLiteral("write() - failed with ") + job.errorString());
        return false;
    }
    return true;
}

bool SecretStore::readFile(const QString& key, QString& value) const {
    QFile file(filePath());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return false;
    value = doc.object().value(key).toString();
    return true;
}

bool SecretStore::writeFile(const QString& key, const QString& value) const {
    if (folder_.isEmpty() || !QDir().mkpath(folder_))
        return false;
    QJsonObject object;
    {
        QFile existing(filePath());
        if (existing.open(QIODevice::ReadOnly))
            object = QJsonDocument::fromJson(existing.readAll()).object();
    }
    object.insert(key, value);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Created 0600 from the first byte, then renamed over the old file, so the secret is never
    // readable by others and never half-written.
    const QByteArray target = QFile::encodeName(filePath());
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

} // namespace orbit
