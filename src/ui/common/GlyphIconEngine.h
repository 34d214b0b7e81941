#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

namespace orbit {

// An icon of one icon-font glyph that draws only the pixmaps asked for, at the size and pixel ratio asked
// for: a button's icon has six states at two pixel ratios, and drawing all of them for every button of a
// screen before it is first shown costs more than the screen's own widgets.
class GlyphIconEngine : public QIconEngine {
public:
    // `normal` at rest, `checked` for the On state, `disabled` for the disabled mode; `size` is the largest
    // side the icon is drawn at (a larger request gets this size, as a pixmap icon of that size would).
    GlyphIconEngine(const QString& name, int size, const QColor& normal, const QColor& checked, const QColor& disabled);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override { return false; }

    QColor colorOf(QIcon::Mode mode, QIcon::State state) const;

private:
    QString name_;
    int size_;
    QColor normal_;
    QColor checked_;
    QColor disabled_;
};

} // namespace orbit
