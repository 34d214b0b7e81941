#pragma once

#include <QString>

class QWidget;
class QLabel;

namespace orbit {

// A notice that must not get in the way: unlike the snack bar it takes no input and does not replace the
// one before, so a quick second notice never hides the first. It removes itself.
class Toast {
public:
    static QLabel* show(QWidget* context, const QString& text);
    static constexpr int kDurationMs = 3000;
};

} // namespace orbit
