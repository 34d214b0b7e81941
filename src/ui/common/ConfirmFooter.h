#pragma once

#include <QWidget>

class QPushButton;

namespace orbit {

// The footer row of an editing dialog: one filled button, centred and at least 160 points wide, that
// Enter presses from anywhere in the dialog (it is the default button). The caller names it, connects it
// and hands the footer to TitledDialog, which takes it.
class ConfirmFooter : public QWidget {
    Q_OBJECT
public:
    ConfirmFooter(const QString& text, const QString& buttonObjectName, QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }

private:
    QPushButton* button_ = nullptr;
};

} // namespace orbit
