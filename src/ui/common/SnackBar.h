#pragma once

#include <QFrame>

class QLabel;

namespace orbit {

// A message bar across the bottom of the window, square-cornered, in the inverse surface colours. A new
// bar replaces the one shown; each goes away after four seconds.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    static SnackBar* show(QWidget* context, const QString& text);
    static SnackBar* current();
    QString text() const;
    static constexpr int kDurationMs = 4000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* window, const QString& text);
    void place();
    QLabel* label_ = nullptr;
};

} // namespace orbit
