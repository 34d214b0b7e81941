#include "core/reminder/DBusNotifier.h"

#include "core/base/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace orbit {

namespace {
const QString kTag = QStringLiteral("DBusNotifier");
}

DBusNotifier::DBusNotifier() : appName_(QStringLiteral("Orbit")) {}

DBusNotifier::DBusNotifier(QDBusConnection bus, QString appName) : bus_(std::move(bus)), appName_(std::move(appName)) {}

QDBusConnection& DBusNotifier::bus() {
    if (!bus_)
        bus_ = QDBusConnection::sessionBus();
    return *bus_;
}

bool DBusNotifier::initialize() {
    if (!bus().isConnected()) {
        Log::e(kTag, QStringLiteral("initialize() - no session bus: ") + bus().lastError().message());
        return false;
    }
    const auto* iface = bus().interface();
    if (!iface || !iface->isServiceRegistered(QString::fromLatin1(kService)).value()) {
        // Many services start on demand at the first call, so this is not final.
        Log::i(kTag, QStringLiteral("initialize() - no notification service is running yet"));
        return false;
    }
    return true;
}

QString DBusNotifier::composeBody(const QString& subtitle, const QString& body) {
    if (subtitle.isEmpty())
        return body;
    if (body.isEmpty())
        return subtitle;
    return subtitle + QLatin1Char('\n') + body;
}

void DBusNotifier::show(const QString& title, const QString& subtitle, const QString& body) {
    if (!bus().isConnected()) {
        Log::e(kTag, QStringLiteral("show() - no session bus, notification dropped: ") + title);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("orbit")); // orbit.desktop: its name and icon
    call << appName_ << uint(0) << QString() << title << composeBody(subtitle, body) << QStringList() << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [title](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            Log::e(kTag, QStringLiteral("show() - notification service did not answer: %1 (%2)")
                             .arg(reply.error().message(), title));
        w->deleteLater();
    });
}

} // namespace orbit
