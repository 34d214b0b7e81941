#pragma once

#include <QString>

class QWidget;
class QLabel;

namespace orbit {

// A transient message: white text on a dark card, centred horizontally with its top at 60 % of the
// window's height, above everything, for three seconds. Input passes through it; toasts may overlap.
class Toast {
public:
    static QLabel* show(QWidget* context, const QString& text);
    static constexpr int kDurationMs = 3000;
};

} // namespace orbit
