#pragma once

#include "ui/common/OverlayDialog.h"

namespace orbit {

// A modal bottom sheet: a panel of the given fractions of the window's width and height, rounded top
// corners of radius 25, sliding up from the bottom edge. A click on the scrim or Escape closes it.
class BottomSheet : public OverlayDialog {
    Q_OBJECT
public:
    BottomSheet(QWidget* context, QWidget* content, double widthFraction, double heightFraction);
    QWidget* content() const { return content_; }

private:
    QWidget* content_ = nullptr;
};

} // namespace orbit
