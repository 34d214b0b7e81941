#pragma once

#include "ui/common/OverlayDialog.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orbit {

// A compact alert: a title, a message or any content, and a row of text buttons at the bottom right.
// Sized to its content. An alert without buttons closes on a click outside it.
class AlertDialog : public OverlayDialog {
    Q_OBJECT
public:
    AlertDialog(QWidget* context, const QString& title, const QString& message = QString());

    void setContent(QWidget* content);
    // Adds a button; `closes` closes the alert after `onClick` ran.
    QPushButton* addAction(const QString& text, std::function<void()> onClick, bool closes = true,
                           const QString& objectName = QString());
    // A button whose action writes: run through ActionGuard, the alert closes when it succeeds and stays
    // open, showing `failureText`, when it throws.
    QPushButton* addWriteAction(const QString& text, const QString& failureText, std::function<void()> write,
                                const QString& objectName = QString());
    QLabel* messageLabel() const { return message_; }

protected:
    void layoutPanel() override;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* layout_ = nullptr;
    QLabel* message_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
    QWidget* actionRow_ = nullptr;
};

} // namespace orbit
