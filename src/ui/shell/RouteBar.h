#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace orbit {

class IconButton;

// The title bar of a screen opened on a route above another: the back button at the left, the title,
// and room for icon buttons at the right. Back returns to the screen below (Escape does too, through the
// application).
class RouteBar : public QWidget {
    Q_OBJECT
public:
    explicit RouteBar(const QString& title, QWidget* parent = nullptr);
    void addTrailing(QWidget* widget);
    IconButton* backButton() const { return back_; }
    QLabel* titleLabel() const { return title_; }

private:
    QHBoxLayout* layout_ = nullptr;
    IconButton* back_ = nullptr;
    QLabel* title_ = nullptr;
};

} // namespace orbit
