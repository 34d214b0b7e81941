#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace orbit {

// The circular progress indicator: an arc turning for as long as the widget is shown.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(QWidget* parent = nullptr, int diameter = 40);
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    QColor color_;
    qreal phase_ = 0;
    QVariantAnimation* spin_ = nullptr;
};

} // namespace orbit
