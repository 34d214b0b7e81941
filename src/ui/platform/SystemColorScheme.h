#pragma once

#include <QDBusVariant>
#include <QObject>

namespace orbit {

// The desktop's light/dark preference: the freedesktop portal's "color-scheme" setting over D-Bus where a
// portal runs, otherwise the lightness of the platform palette captured before the program set its own.
// Emits changed() when the portal reports a new preference.
class SystemColorScheme : public QObject {
    Q_OBJECT
public:
    static SystemColorScheme& instance();
    bool prefersDark() const;
    // Tests pin the answer; cleared with std::nullopt-like reset().
    void overrideForTest(bool dark);
    void resetOverride();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    SystemColorScheme();
    int portalScheme_ = -1; // 0 no preference, 1 dark, 2 light, -1 unknown
    bool paletteDark_ = false;
    int override_ = -1;
};

} // namespace orbit
