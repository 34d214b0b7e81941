/*
 * Answers whether the desktop prefers dark from three sources in a fixed order: a pinned override,
 * the portal's last value, then the lightness of the platform palette. The constructor samples the
 * palette, asks the portal once and subscribes to its changes. onSettingChanged keeps the stored
 * value current, so prefersDark only reads members.
 */
#include "ui/platform/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace orbit {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kPortalTimeoutMs = 300;

// The portal wraps the value in one or two variants depending on its version.
int unwrapScheme(QVariant value) {
    // Peels layers until a plain value is left; one that is not a number becomes -1, unknown.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const int scheme = value.toInt(&ok);
    return ok ? scheme : -1;
}
} // namespace

SystemColorScheme& SystemColorScheme::instance() {
    // The first call runs the constructor, so it must come after QGuiApplication exists and before
    // the program sets its palette.
    static SystemColorScheme* scheme = new SystemColorScheme;
    return *scheme;
}

SystemColorScheme::SystemColorScheme() {
    // Read before the program installs its own palette.
    const QPalette platform = QGuiApplication::palette();
    // Lightness runs from 0 to 255: 127 counts as dark, 128 as light.
    paletteDark_ = platform.color(QPalette::Window).lightness() < 128;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kGroup << kKey;
    // Blocks for at most 300 ms; an error or timeout leaves portalScheme_ at -1.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        portalScheme_ = unwrapScheme(reply.arguments().first());
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

bool SystemColorScheme::prefersDark() const {
    if (override_ >= 0)
        return override_ == 1;
    if (portalScheme_ == 1)
        return true;
    if (portalScheme_ == 2)
        return false;
    // Reached for both 0 and -1.
    return paletteDark_;
}

void SystemColorScheme::overrideForTest(bool dark) {
    override_ = dark ? 1 : 0;
}
void SystemColorScheme::resetOverride() {
    override_ = -1;
}

void SystemColorScheme::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != kGroup || key != kKey)
        return;
    const int scheme = unwrapScheme(value.variant());
    // A repeated value is dropped, so listeners do not restyle for nothing.
    if (scheme == portalScheme_)
        return;
    portalScheme_ = scheme;
    Q_EMIT changed();
}

} // namespace orbit
