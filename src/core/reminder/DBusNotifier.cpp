/*
 * Sends notifications to the desktop's notification service over D-Bus and turns button presses
 * back into signals. show() sends at once when the service's capabilities are known; otherwise it
 * queues the notification and asks, and the reply flushes the queue. send() makes the asynchronous
 * call and, for notifications with buttons, remembers them under the id the service returns. An
 * incoming press is looked up by that id, forgotten, and emitted as snoozeRequested or opened. All
 * calls are asynchronous except the checks in initialize(), so the replies need a running event
 * loop.
 */
#include "core/reminder/DBusNotifier.h"

#include "core/base/Log.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("DBusNotifier");

QDBusMessage callOf(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(DBusNotifier::kService),
                                          QString::fromLatin1(DBusNotifier::kPath),
                                          QString::fromLatin1(DBusNotifier::kInterface), QString::fromLatin1(method));
}

} // namespace

DBusNotifier::DBusNotifier() : appName_(QStringLiteral("Orbit")) {}

DBusNotifier::DBusNotifier(QDBusConnection bus, QString appName) : bus_(std::move(bus)), appName_(std::move(appName)) {}

// Tests bus_ directly instead of calling bus(), which would open a session connection just to tear
// the notifier down.
DBusNotifier::~DBusNotifier() {
    // Without an application the bus machinery may already be gone; the process is ending then anyway.
    if (listening_ && bus_ && bus_->isConnected() && QCoreApplication::instance()) {
        // These arguments must match those in listenForActions(), or the subscriptions are not
        // found and stay in place.
        const QString service = QString::fromLatin1(kService), path = QString::fromLatin1(kPath),
                      iface = QString::fromLatin1(kInterface);
        bus_->disconnect(service, path, iface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
        bus_->disconnect(service, path, iface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
    }
}

// Connects on first use; a connection passed to the constructor is kept.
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
    // Asking now usually spares the first notification the wait. A false return does not block
    // later use, since show() makes its own checks.
    askCapabilities();
    return true;
}

QString DBusNotifier::composeBody(const QString& subtitle, const QString& body) {
    if (subtitle.isEmpty())
        return body;
    if (body.isEmpty())
        return subtitle;
    return subtitle + QLatin1Char('\n') + body;
}

QStringList DBusNotifier::actionsFor(const Notification& notification, bool serviceShowsActions, bool offersOpening) {
    // An empty list has a further effect in send(): the notification is neither listened for nor
    // remembered.
    if (!notification.remindsOfRecord() || !serviceShowsActions)
        return {};
    QStringList actions{QString::fromLatin1(kSnoozeAction), tr("Snooze 10 minutes")};
    if (offersOpening)
        actions << QString::fromLatin1(kOpenAction) << tr("Open");
    return actions;
}

void DBusNotifier::askCapabilities() {
    // While a question is under way further callers return here, so several queued notifications
    // share one reply.
    if (capabilities_ != Capabilities::Unknown)
        return;
    capabilities_ = Capabilities::Asking;
    // The call does not block. The watcher is a child of the notifier and the notifier is the
    // connection's context, so the handler cannot run after the notifier is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(callOf("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            // Asked again with the next notification: the service may start later.
            capabilities_ = Capabilities::Unknown;
            // The queued notifications are still sent below, only without buttons, so a failed
            // question delays them but does not lose them.
            showsActions_ = false;
        } else {
            capabilities_ = Capabilities::Known;
            showsActions_ = reply.value().contains(QStringLiteral("actions"));
        }
        // The queue is emptied before sending, so each notification goes out once and the loop
        // runs over a list that show() cannot append to.
        std::vector<Notification> waiting;
        waiting.swap(waiting_);
        for (const Notification& notification : waiting)
            send(notification);
    });
}

void DBusNotifier::show(const Notification& notification) {
    if (!bus().isConnected()) {
        Log::e(kTag, QStringLiteral("show() - no session bus, notification dropped: ") + notification.title);
        return;
    }
    if (capabilities_ == Capabilities::Known) {
        send(notification);
        return;
    }
    // Whether the service shows buttons decides what is sent, so the notification waits for the answer.
    waiting_.push_back(notification);
    askCapabilities();
}

void DBusNotifier::send(const Notification& notification) {
    // Listening starts before the notification is sent, so that a quick press is not missed.
    const QStringList actions = actionsFor(notification, showsActions_, offersOpening());
    if (!actions.isEmpty())
        listenForActions();
    QDBusMessage call = callOf("Notify");
    QVariantMap hints;
    hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("orbit")); // orbit.desktop: its name and icon
    // The explicit uint and int matter because D-Bus arguments are typed and must match the
    // method's signature. The 0 replaces no earlier notification, and -1 leaves the display time
    // to the service.
    call << appName_ << uint(0) << QString() << notification.title
         << composeBody(notification.subtitle, notification.body) << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    const bool answerable = !actions.isEmpty();
    // The notification is captured by value: the reply arrives after send() has returned, when the
    // caller's object may be gone.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notification, answerable](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    Log::e(kTag, QStringLiteral("show() - notification service did not answer: %1 (%2)")
                                     .arg(reply.error().message(), notification.title));
                    return;
                }
                if (!answerable)
                    return;
                // Only now is the service's id known. Past 200 entries the oldest is dropped, and
                // a press on that one is then ignored.
                sent_.emplace_back(reply.value(), notification);
                if (sent_.size() > kRememberedNotifications)
                    sent_.pop_front();
            });
}

void DBusNotifier::listenForActions() {
    if (listening_)
        return;
    // Signals only from the owner of the service name: another program on the bus cannot press buttons.
    const QString service = QString::fromLatin1(kService), path = QString::fromLatin1(kPath),
                  iface = QString::fromLatin1(kInterface);
    const bool actions = bus().connect(service, path, iface, QStringLiteral("ActionInvoked"), this,
                                       SLOT(onActionInvoked(uint, QString)));
    const bool closed = bus().connect(service, path, iface, QStringLiteral("NotificationClosed"), this,
                                      SLOT(onNotificationClosed(uint, uint)));
    if (!actions || !closed)
        Log::e(kTag,
               QStringLiteral("show() - cannot listen to the notification service: ") + bus().lastError().message());
    listening_ = true;
}

// The pointer leads into sent_, so it must not be used after an entry is added or removed.
const Notification* DBusNotifier::sentNotification(uint notificationId) const {
    const auto it = std::find_if(sent_.begin(), sent_.end(), [&](const auto& s) { return s.first == notificationId; });
    return it == sent_.end() ? nullptr : &it->second;
}

void DBusNotifier::onActionInvoked(uint notificationId, const QString& actionKey) {
    const Notification* found = sentNotification(notificationId);
    if (!found)
        return; // another program's notification, or one answered already
    // Copied because the next call erases the entry that found points to.
    const Notification notification = *found;
    onNotificationClosed(notificationId, 0); // one answer per notification
    // offersOpening() is asked again here, since the listener present when the notification was
    // sent may have gone by the time of the click.
    if (actionKey == QLatin1String(kSnoozeAction))
        Q_EMIT snoozeRequested(notification.entryId, notification.entryType);
    else if (actionKey == QLatin1String(kOpenAction) && offersOpening())
        Q_EMIT opened(notification.entryId, notification.entryType);
}

// Serves both the service's signal and onActionInvoked(), so the service's later report for an
// answered notification finds nothing to erase, which does no harm.
void DBusNotifier::onNotificationClosed(uint notificationId, uint /*reason*/) {
    sent_.erase(std::remove_if(sent_.begin(), sent_.end(), [&](const auto& s) { return s.first == notificationId; }),
                sent_.end());
}

} // namespace orbit
