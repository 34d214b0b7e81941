// orbit_logo_export: writes the desktop icons from the logo the program draws, so the menu, the
// notifications and the welcome screen show one and the same mark.
//   orbit_logo_export OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/apps/orbit.png for every SIZE and OUTDIR/scalable/apps/orbit.svg.
#include "ui/welcome/OrbitLogo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int kSvgSize = 192; // the size the mark is designed at

void paintLogo(orbit::OrbitLogo& logo, QPaintDevice& device) {
    QPainter painter(&device);
    // No window background: the corners outside the disc stay transparent.
    logo.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

bool writePng(const QString& outDir, int size) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
    if (!QDir().mkpath(dir))
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    orbit::OrbitLogo logo(size);
    paintLogo(logo, image);
    return image.save(dir + QStringLiteral("/orbit.png"), "PNG");
}

bool writeSvg(const QString& outDir) {
    const QString dir = outDir + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(dir))
        return false;
    const QString path = dir + QStringLiteral("/orbit.svg");
    {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(QSize(kSvgSize, kSvgSize));
        svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
        svg.setTitle(QStringLiteral("Orbit"));
        orbit::OrbitLogo logo(kSvgSize);
        paintLogo(logo, svg);
    }
    // The generator states the size in millimetres; an icon's is in pixels.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QRegularExpression(QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")")),
                 QStringLiteral(R"(<svg width="%1" height="%1")").arg(kSvgSize));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

} // namespace

int main(int argc, char** argv) {
    // A build step: no display is needed or wanted.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: orbit_logo_export OUTDIR SIZE...\n");
        return 2;
    }
    const QString outDir = args.first();
    for (const QString& text : args.mid(1)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size < 8 || size > 4096) {
            std::fprintf(stderr, "orbit_logo_export: bad size %s\n", qPrintable(text));
            return 2;
        }
        if (!writePng(outDir, size)) {
            std::fprintf(stderr, "orbit_logo_export: cannot write the %d pixel icon in %s\n", size, qPrintable(outDir));
            return 1;
        }
    }
    if (!writeSvg(outDir)) {
        std::fprintf(stderr, "orbit_logo_export: cannot write the scalable icon in %s\n", qPrintable(outDir));
        return 1;
    }
    return 0;
}
