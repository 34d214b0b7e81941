#pragma once

#include <QGraphicsEffect>

namespace orbit {

// Draws a widget scaled about its centre; the widget's layout and input area stay as they are. Used for
// attention animations such as the agreement row's bounce.
class ScaleEffect : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
public:
    explicit ScaleEffect(QObject* parent = nullptr);
    qreal scale() const { return scale_; }
    void setScale(qreal scale);

protected:
    void draw(QPainter* painter) override;

private:
    qreal scale_ = 1.0;
};

} // namespace orbit
