#pragma once

#include <QWidget>

namespace orbit {

enum class TextStyle;

// An icon and its text painted as one line, so they elide together and the icon always takes the text's
// colour and size; a label with a pixmap beside it would wrap, and keep a stale colour on a theme change.
class IconText : public QWidget {
    Q_OBJECT
public:
    IconText(const QString& text, const QString& icon, TextStyle style, QWidget* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString icon_;
    QColor color_;
};

} // namespace orbit
