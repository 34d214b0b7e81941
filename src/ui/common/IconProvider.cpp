#include "ui/common/IconProvider.h"

#include "ui/common/Theme.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

namespace orbit {

namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/local/share/fonts/MaterialIcons-Regular.ttf",
};

QString& loadedFamily() {
    static QString family;
    return family;
}

} // namespace

bool IconProvider::ensureFont() {
    QString& family = loadedFamily();
    if (!family.isEmpty())
        return true;
    if (QFontDatabase::families().contains(QStringLiteral("Material Icons"))) {
        family = QStringLiteral("Material Icons");
        return true;
    }
    const QByteArray overridePath = qgetenv("ORBIT_ICON_FONT");
    QStringList candidates;
    if (!overridePath.isEmpty())
        candidates << QString::fromLocal8Bit(overridePath);
    for (const char* path : kFontFiles)
        candidates << QString::fromLatin1(path);
    for (const QString& path : candidates) {
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            family = families.first();
            return true;
        }
    }
    return false;
}

QString IconProvider::fontFamily() {
    ensureFont();
    return loadedFamily();
}

QPixmap IconProvider::pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(devicePixelRatio);
    if (!ensureFont())
        return result;
    QFont font(loadedFamily());
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::PreferAntialias);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    // The font's ligature table turns the name into one glyph.
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, name);
    return result;
}

QIcon IconProvider::icon(const QString& name, const QColor& normal, const QColor& checked, const QColor& disabled,
                         int size) {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(pixmap(name, normal, size, ratio), QIcon::Normal, QIcon::Off);
        icon.addPixmap(pixmap(name, checked.isValid() ? checked : normal, size, ratio), QIcon::Normal, QIcon::On);
        icon.addPixmap(pixmap(name, normal, size, ratio), QIcon::Active, QIcon::Off);
        icon.addPixmap(pixmap(name, checked.isValid() ? checked : normal, size, ratio), QIcon::Active, QIcon::On);
        QColor off = disabled;
        if (!off.isValid()) {
            off = normal;
            off.setAlphaF(0.38);
        }
        icon.addPixmap(pixmap(name, off, size, ratio), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(pixmap(name, off, size, ratio), QIcon::Disabled, QIcon::On);
    }
    return icon;
}

QIcon IconProvider::themed(const QString& name, int size) {
    const Theme& theme = Theme::current();
    return icon(name, theme.color(ColorRole::onSurfaceVariant), theme.color(ColorRole::primary), QColor(), size);
}

} // namespace orbit
