// The login token in a real Secret Service: gnome-keyring, unlocked, on a private session bus of this
// test's own. A program of its own, because both D-Bus libraries of the process keep the first session
// bus they meet.

#include "core/base/Paths.h"
#include "core/base/SecretStore.h"
#include "core/base/SharedPrefs.h"
#include "core/sync/AccountService.h"
#include "support/FakeServerGateway.h"
#include "support/TestHome.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace orbit;
using namespace orbit::test;

namespace {

const QString kSecretsService = QStringLiteral("org.freedesktop.secrets");

// The keychain library reaches the keyring through GLib's shared session-bus connection, which by
// default ends the process (SIGTERM) when its bus goes away, and this test's bus goes before the test
// program does. GLib's headers are no build dependency, so its two functions are looked up by name.
QString keepProcessWhenTheBusGoes() {
    void* gio = dlopen("libgio-2.0.so.0", RTLD_NOW);
    if (!gio)
        return QStringLiteral("libgio-2.0 cannot be loaded");
    using BusGetSync = void* (*)(int busType, void* cancellable, void** error);
    using SetExitOnClose = void (*)(void* connection, int exitOnClose);
    auto busGetSync = reinterpret_cast<BusGetSync>(dlsym(gio, "g_bus_get_sync"));
    auto setExitOnClose = reinterpret_cast<SetExitOnClose>(dlsym(gio, "g_dbus_connection_set_exit_on_close"));
    if (!busGetSync || !setExitOnClose)
        return QStringLiteral("libgio-2.0 lacks g_bus_get_sync or g_dbus_connection_set_exit_on_close");
    constexpr int kSessionBus = 2; // G_BUS_TYPE_SESSION
    void* connection = busGetSync(kSessionBus, nullptr, nullptr);
    if (!connection)
        return QStringLiteral("GLib cannot connect to the private bus");
    setExitOnClose(connection, 0); // the shared connection stays referenced for the process
    return QString();
}

// A session bus and an unlocked keyring on it, both ended with the object.
class KeyringSession {
public:
    ~KeyringSession() {
        for (QProcess* process : {&keyring_, &bus_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-check"));
    }

    // Empty when the keyring answers on the bus; otherwise why it could not be brought up.
    QString start() {
        const QString busDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyringDaemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (busDaemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed (Debian package dbus)");
        if (keyringDaemon.isEmpty())
            return QStringLiteral("gnome-keyring-daemon is not installed (Debian package gnome-keyring)");
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder");

        bus_.start(busDaemon,
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted(5000))
            return QStringLiteral("dbus-daemon did not start: ") + bus_.errorString();
        while (!bus_.canReadLine()) {
            if (!bus_.waitForReadyRead(10000))
                return QStringLiteral("dbus-daemon printed no address");
        }
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();

        // The keyring keeps its files and sockets in the test's folder, never in the user's.
        const QString runtime = dir_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        keyring_.setProcessEnvironment(env);
        // --unlock reads the login keyring's password from stdin up to its end and creates the keyring
        // with it (an empty password leaves the keyring uncreated).
        keyring_.start(keyringDaemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                       QStringLiteral("--components=secrets")});
        if (!keyring_.waitForStarted(5000))
            return QStringLiteral("gnome-keyring-daemon did not start: ") + keyring_.errorString();
        keyring_.write("orbit-test-keyring");
        keyring_.waitForBytesWritten(5000);
        keyring_.closeWriteChannel();

        QDBusConnection bus = check();
        if (!bus.isConnected())
            return QStringLiteral("cannot connect to the private bus: ") + bus.lastError().message();
        const QDeadlineTimer deadline(20000);
        while (!bus.interface()->isServiceRegistered(kSecretsService).value()) {
            if (deadline.hasExpired() || keyring_.state() == QProcess::NotRunning)
                return QStringLiteral("gnome-keyring-daemon did not take %1 on the bus (%2): %3 %4")
                    .arg(kSecretsService,
                         keyring_.state() == QProcess::NotRunning ? QStringLiteral("ended") : QStringLiteral("running"),
                         QString::fromUtf8(keyring_.readAllStandardError()),
                         QString::fromUtf8(keyring_.readAllStandardOutput()));
            QThread::msleep(20);
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
        return keepProcessWhenTheBusGoes();
    }

    // The keyring's items with these attributes, as the Secret Service itself lists them.
    int itemsWith(const QMap<QString, QString>& attributes) {
        QDBusMessage call = QDBusMessage::createMethodCall(kSecretsService, QStringLiteral("/org/freedesktop/secrets"),
                                                           QStringLiteral("org.freedesktop.Secret.Service"),
                                                           QStringLiteral("SearchItems"));
        call << QVariant::fromValue(attributes);
        const QDBusMessage reply = check().call(call);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
            ADD_FAILURE() << "SearchItems failed: " << reply.errorMessage().toStdString();
            return -1;
        }
        const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
        const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
        return int(unlocked.size() + locked.size());
    }

private:
    QDBusConnection check() { return QDBusConnection::connectToBus(address_, QStringLiteral("keyring-check")); }

    QTemporaryDir dir_;
    QProcess bus_;
    QProcess keyring_;
    QString address_;
};

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Keyring, loginTokenLivesInTheSecretServiceSurvivesARestartAndLeavesAtLogout) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    KeyringSession keyring;
    if (const QString problem = keyring.start(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    TestHome home(false);
    qunsetenv("ORBIT_SECRET_STORE");
    home.restart();
    const QString token = QStringLiteral("tok-keyring-7f3a91");
    const SecretStore probe(Paths::configDir());
    ASSERT_EQ(probe.backend(), SecretStore::Backend::Keychain);
    const QMap<QString, QString> entry{{QStringLiteral("server"), SecretStore::serviceName()},
                                       {QStringLiteral("user"), probe.keychainKey(QStringLiteral("LoginToken"))}};
    EXPECT_EQ(keyring.itemsWith(entry), 0);

    // A login stores the answer; the flow returns once the keyring has the token.
    auto gateway = std::make_shared<FakeServerGateway>();
    gateway->script(QStringLiteral("login"),
                    FakeServerGateway::ok(FakeServerGateway::account("me@x.io", "me@x.io", token)));
    ServerGateway::setInstance(gateway);
    const AccountService::Outcome outcome = AccountService::login(QStringLiteral("me@x.io"), QStringLiteral("123456"));
    ServerGateway::setInstance(nullptr);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(keyring.itemsWith(entry), 1) << home.logText().toStdString();

    // Only the keyring holds it: not the preferences, not the file the keyring stands in for, not the log.
    EXPECT_FALSE(QFile::exists(probe.filePath()));
    for (const QString& name : QDir(home.path()).entryList(QDir::Files))
        EXPECT_FALSE(contentsOf(home.file(name)).contains(token.toUtf8())) << name.toStdString();

    home.restart();
    EXPECT_EQ(SharedPrefs::instance().getLoginToken(), token);
    EXPECT_TRUE(AccountService::isLoggedIn());

    AccountService::logout();
    EXPECT_EQ(keyring.itemsWith(entry), 0);
    home.restart();
    EXPECT_EQ(SharedPrefs::instance().getLoginToken(), QString());
    EXPECT_EQ(SharedPrefs::instance().getUid(), QStringLiteral("me@x.io"));
}
