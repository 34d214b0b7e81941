#pragma once

#include "core/reminder/Notifier.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace orbit {

// The freedesktop Notifications service (org.freedesktop.Notifications on the session bus).
// The service has a summary and a body but no subtitle, so the subtitle becomes the first line of the
// body. Notifications are silent ("suppress-sound") and carry no actions; a click does nothing.
class DBusNotifier : public Notifier {
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";

    // Uses the session bus, reached at the first notification rather than at construction.
    DBusNotifier();
    explicit DBusNotifier(QDBusConnection bus, QString appName = QStringLiteral("Orbit"));

    bool initialize() override;
    void show(const QString& title, const QString& subtitle, const QString& body) override;

    // The body as sent: the subtitle, a line break, then the body (either part may be empty).
    static QString composeBody(const QString& subtitle, const QString& body);

private:
    QDBusConnection& bus();

    std::optional<QDBusConnection> bus_;
    QString appName_;
};

} // namespace orbit
