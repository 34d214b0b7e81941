/*
 * Turns a glyph name into pixels, drawing only when no kept image can be read. For a pixmap,
 * GlyphCache is asked first; on a miss the icon font is found, the name is drawn as text and the
 * image is stored. An icon draws nothing when made: its GlyphIconEngine holds the name and colours
 * and calls back into pixmap when shown. The font family found is remembered for the process.
 */
#include "ui/common/IconProvider.h"

#include "ui/common/GlyphCache.h"
#include "ui/common/GlyphIconEngine.h"
#include "ui/common/Theme.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

#include <optional>

namespace orbit {

namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/local/share/fonts/MaterialIcons-Regular.ttf",
};

// The font files to load when the system has no icon font of that name, the setting's first.
QStringList fontFiles() {
    QStringList candidates;
    const QByteArray overridePath = qgetenv("ORBIT_ICON_FONT");
    if (!overridePath.isEmpty())
        candidates << QString::fromLocal8Bit(overridePath);
    for (const char* path : kFontFiles)
        candidates << QString::fromLatin1(path);
    return candidates;
}

QString& loadedFamily() {
    static QString family;
    return family;
}

} // namespace

bool IconProvider::ensureFont() {
    QString& family = loadedFamily();
    // Only success is remembered: after a failure the family stays empty and the next call
    // searches again.
    if (!family.isEmpty())
        return true;
    if (QFontDatabase::families().contains(QStringLiteral("Material Icons"))) {
        family = QStringLiteral("Material Icons");
        return true;
    }
    for (const QString& path : fontFiles()) {
        if (!QFile::exists(path))
            continue;
        // A file Qt cannot load gives the id -1, which has no families, so the loop goes on to the
        // next path.
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            family = families.first();
            return true;
        }
    }
    return false;
}

QString IconProvider::fontStamp() {
    // Computed once per run, so a font file replaced meanwhile changes the stamp only at the next
    // start. A file of 5000 bytes modified at second 900 gives "5000-900".
    static const QString stamp = [] {
        for (const QString& path : fontFiles()) {
            const QFileInfo info(path);
            if (info.exists())
                return QStringLiteral("%1-%2").arg(info.size()).arg(info.lastModified().toSecsSinceEpoch());
        }
        return QStringLiteral("system");
    }();
    return stamp;
}

QString IconProvider::fontFamily() {
    ensureFont();
    return loadedFamily();
}

QPixmap IconProvider::pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    // Size 24 at ratio 1.5 gives 36 pixels. The kept image is looked up by that width alone, so
    // the ratio has to be set again on the pixmap made from it.
    const int pixels = qRound(size * devicePixelRatio);
    if (std::optional<QImage> kept = GlyphCache::read(name, color, pixels)) {
        QPixmap result = QPixmap::fromImage(std::move(*kept));
        result.setDevicePixelRatio(devicePixelRatio);
        return result;
    }
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(devicePixelRatio);
    // Returning before the write keeps the blank pixmap out of the disk cache, where it would pass
    // for the glyph.
    if (!ensureFont())
        return result;
    {
        QFont font(loadedFamily());
        // In logical units: the painter scales by the pixmap's pixel ratio, so multiplying here
        // would enlarge the glyph twice.
        font.setPixelSize(size);
        font.setStyleStrategy(QFont::PreferAntialias);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(color);
        // The font's ligature table turns the name into one glyph.
        painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, name);
    }
    GlyphCache::write(name, color, result.toImage());
    return result;
}

QIcon IconProvider::icon(const QString& name, const QColor& normal, const QColor& checked, const QColor& disabled,
                         int size) {
    return QIcon(new GlyphIconEngine(name, size, normal, checked, disabled));
}

QIcon IconProvider::themed(const QString& name, int size) {
    // The colours are copied into the icon, so one made earlier keeps its old colours after a
    // theme change.
    const Theme& theme = Theme::current();
    return icon(name, theme.color(ColorRole::onSurfaceVariant), theme.color(ColorRole::primary), QColor(), size);
}

} // namespace orbit
