#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace orbit {

// The header row of a destination: its title in the headline style at the left and room for icon buttons
// at the right.
class TabHeader : public QWidget {
    Q_OBJECT
public:
    explicit TabHeader(const QString& title, QWidget* parent = nullptr);
    void addTrailing(QWidget* widget);
    QLabel* titleLabel() const { return title_; }

private:
    QHBoxLayout* layout_ = nullptr;
    QLabel* title_ = nullptr;
};

} // namespace orbit
