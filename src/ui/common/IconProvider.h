#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace orbit {

// Draws the glyphs of the Material Icons font, named by ligature ("calendar_today"), into pixmaps and
// icons. Buttons always carry the drawn icon, never the ligature name as text: a style sheet font would
// replace the icon font, and a screen reader would read the name aloud.
class IconProvider {
public:
    // Loads the icon font once; false when it is not installed (icons are then empty).
    static bool ensureFont();
    static QString fontFamily();
    // Names the icon font's file (its size and date), so that glyphs kept on disk are drawn again when
    // the font changes.
    static QString fontStamp();

    static QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
    // Normal, checked (On) and disabled states, each in its colour, drawn when first shown at the size and
    // pixel ratio it is shown at.
    static QIcon icon(const QString& name, const QColor& normal, const QColor& checked = QColor(),
                      const QColor& disabled = QColor(), int size = 24);
    // The usual theme colours: secondary text at rest, primary when checked, 38 % when disabled.
    static QIcon themed(const QString& name, int size = 24);
};

} // namespace orbit
