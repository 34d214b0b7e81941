#pragma once

#include <QWidget>

namespace orbit {

enum class TextStyle;

// One line: the icon (1.1 × the font size, in the text colour, 3 points before the text), then the text;
// never wraps, cut with an ellipsis, centred.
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
