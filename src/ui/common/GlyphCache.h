#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace orbit {

// Icon glyphs drawn once and kept on disk, so that a start draws none: the first glyph drawn loads the
// icon font (several milliseconds), every later one shapes its ligature. The folder is named after the
// font file's size and date, so another font draws afresh. Lost or damaged files are drawn again.
class GlyphCache {
public:
    // The glyph drawn `pixels` wide in `color`, as kept; nothing when it was never kept or the file is bad.
    static std::optional<QImage> read(const QString& name, const QColor& color, int pixels);
    static void write(const QString& name, const QColor& color, const QImage& image);
    // A PNG file of the glyph (style sheets take images only from files), made when missing; empty when
    // no file can be written.
    static QString imageFile(const QString& name, const QColor& color, int size, qreal devicePixelRatio);

    // Where the glyph is kept ("argb" for drawn glyphs, "png" for style sheet images); empty for a name that
    // cannot be a file name.
    static QString filePath(const QString& name, const QColor& color, int pixels, const char* suffix);

private:
    static QString folder();
};

} // namespace orbit
