/*
 * Keeps rendered icon glyphs on disk in two forms: raw pixels that read() and write() exchange as
 * images, and PNG files for users that need a path. Both take their path from filePath(), which
 * builds it from name, colour and pixel size and gives an empty one when there is no cache folder
 * or the name is unfit. Failures are not reported as errors: the caller gets no image or an empty
 * path, and a glyph that could not be stored is simply absent.
 */
#include "ui/common/GlyphCache.h"

#include "core/base/Paths.h"
#include "ui/common/IconProvider.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace orbit {

namespace {

// A raw file starts with these four bytes, then the width at offset 4 and the height at offset 8
// in the machine's byte order. The pixel rows follow, four bytes per pixel.
constexpr char kMagic[4] = {'O', 'G', 'L', '1'};
constexpr int kHeaderBytes = 12;
// No real glyph is larger; a header claiming more is damage, not a glyph.
constexpr int kMaxPixels = 1024;

// Ligature names are the program's own, but they become file names: only these letters may.
bool safeName(const QString& name) {
    if (name.isEmpty() || name.size() > 64)
        return false;
    // "arrow_back" passes, while "Add" and "../x" do not. isLower() also accepts letters such as
    // "é", hence the test against 127.
    for (const QChar c : name) {
        if (!(c.isLower() || c.isDigit() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    }
    return true;
}

} // namespace

QString GlyphCache::folder() {
    // Not kept: the folder follows ORBIT_HOME, which a test changes between its cases.
    const QString base = Paths::cacheDir();
    // The font's stamp is part of the path, so glyphs stored under another stamp are not found.
    return base.isEmpty() ? QString() : base + QStringLiteral("/glyphs/") + IconProvider::fontStamp();
}

QString GlyphCache::filePath(const QString& name, const QColor& color, int pixels, const char* suffix) {
    const QString dir = folder();
    if (dir.isEmpty() || !safeName(name))
        return QString();
    // The colour is written as eight hex digits, alpha first: "add" in opaque red at 24 pixels
    // becomes "add_ffff0000_24.argb".
    return dir + QStringLiteral("/%1_%2_%3.%4")
                     .arg(name)
                     .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                     .arg(pixels)
                     .arg(QLatin1String(suffix));
}

std::optional<QImage> GlyphCache::read(const QString& name, const QColor& color, int pixels) {
    const QString path = filePath(name, color, pixels, "argb");
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    qint32 width = 0;
    qint32 height = 0;
    std::memcpy(&width, bytes.constData() + 4, sizeof width);
    std::memcpy(&height, bytes.constData() + 8, sizeof height);
    // The size in the header must match the request and the file's length before an image is
    // allocated. For 24 pixels that is 12 + 24 * 24 * 4 = 2316 bytes, so a truncated file counts
    // as a miss.
    if (width != pixels || height != pixels || width > kMaxPixels ||
        bytes.size() != kHeaderBytes + qsizetype(width) * height * 4)
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + kHeaderBytes + qsizetype(y) * width * 4,
                    std::size_t(width) * 4);
    return image;
}

void GlyphCache::write(const QString& name, const QColor& color, const QImage& glyph) {
    // Only square glyphs are kept, because the file name carries a single size and read() expects
    // both sides to equal it.
    if (glyph.isNull() || glyph.width() != glyph.height() || glyph.width() > kMaxPixels)
        return;
    const QString path = filePath(name, color, glyph.width(), "argb");
    if (path.isEmpty())
        return;
    // read() copies the bytes straight into an image of this format, so both sides must use the
    // same one.
    const QImage image = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes(kHeaderBytes, '\0');
    const qint32 side = image.width();
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    std::memcpy(bytes.data() + 4, &side, sizeof side);
    std::memcpy(bytes.data() + 8, &side, sizeof side);
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(side) * 4);
    // Another window of the program may write the same glyph: each writes whole files and renames them.
    QDir().mkpath(folder());
    QSaveFile file(path);
    // Without commit() QSaveFile drops its temporary file, so a failed write leaves any earlier
    // file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

QString GlyphCache::imageFile(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    // The file is named by physical pixels: size 24 at a ratio of 1.5 gives 36.
    const int pixels = qRound(size * devicePixelRatio);
    const QString path = filePath(name, color, pixels, "png");
    // An existing file is used as it is, without being opened. An empty path means there is no
    // place to store one.
    if (path.isEmpty() || QFile::exists(path))
        return path;
    QDir().mkpath(folder());
    QSaveFile file(path);
    // The steps run in order and stop at the first failure, so the path is returned only once the
    // complete file is in place.
    if (!file.open(QIODevice::WriteOnly) ||
        !IconProvider::pixmap(name, color, size, devicePixelRatio).save(&file, "PNG") || !file.commit())
        return QString();
    return path;
}

} // namespace orbit
