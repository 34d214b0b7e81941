#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace orbit {

// A message bar across the bottom of the window, square-cornered, in the inverse surface colours. A new
// bar replaces the one shown; each goes away after four seconds, or the duration given.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    static SnackBar* show(QWidget* context, const QString& text);
    // With one action button at its end ("Undo"): a click closes the bar, then runs `action`.
    static SnackBar* show(QWidget* context, const QString& text, const QString& actionText,
                          std::function<void()> action, int durationMs = kDurationMs);
    static SnackBar* current();
    QString text() const;
    // The action button; null for a bar without one.
    QPushButton* actionButton() const { return actionButton_; }
    static constexpr int kDurationMs = 4000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* window, const QString& text, int durationMs);
    static SnackBar* open(QWidget* context, const QString& text, int durationMs);
    void place();
    QLabel* label_ = nullptr;
    QPushButton* actionButton_ = nullptr;
};

} // namespace orbit
