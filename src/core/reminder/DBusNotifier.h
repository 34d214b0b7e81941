#pragma once

#include "core/reminder/Notifier.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace orbit {

// The freedesktop Notifications service (org.freedesktop.Notifications on the session bus).
// The service has a summary and a body but no subtitle, so the subtitle becomes the first line of the
// body. Notifications are silent ("suppress-sound"). A reminder gets the snooze button only where the
// service says it shows buttons ("actions" among its capabilities); elsewhere it shows as a plain
// notification. Button presses are taken only from the service's owner and only for notifications this
// notifier sent.
class DBusNotifier : public Notifier {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    // Action keys sent with a reminder ("default" is the service's name for a click on the notification).
    static constexpr const char* kSnoozeAction = "snooze";
    static constexpr const char* kOpenAction = "default";

    // Uses the session bus, reached at the first notification rather than at construction.
    DBusNotifier();
    explicit DBusNotifier(QDBusConnection bus, QString appName = QStringLiteral("Orbit"));
    ~DBusNotifier() override;

    bool initialize() override;
    void show(const Notification& notification) override;

    // The body as sent: the subtitle, a line break, then the body (either part may be empty).
    static QString composeBody(const QString& subtitle, const QString& body);
    // The action list of a notification: key, label, key, label...
    static QStringList actionsFor(const Notification& notification, bool serviceShowsActions, bool offersOpening);

private Q_SLOTS:
    void onActionInvoked(uint notificationId, const QString& actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    // The notifications sent and still open, oldest first; a service that never reports closing them
    // cannot make this grow without bound.
    static constexpr std::size_t kRememberedNotifications = 200;

    enum class Capabilities { Unknown, Asking, Known };

    QDBusConnection& bus();
    void askCapabilities();
    void send(const Notification& notification);
    void listenForActions();
    const Notification* sentNotification(uint notificationId) const;

    std::optional<QDBusConnection> bus_;
    QString appName_;
    Capabilities capabilities_ = Capabilities::Unknown;
    bool showsActions_ = false;
    bool listening_ = false;
    std::vector<Notification> waiting_; // shown while the capabilities were being asked
    std::deque<std::pair<uint, Notification>> sent_;
};

} // namespace orbit
