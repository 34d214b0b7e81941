#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace orbit {

// The busy mask: an almost transparent layer over the whole window that swallows every click and key,
// with a progress indicator in the middle and an optional message below it. At most one exists in the
// process; showing another replaces it. The focus goes back to where it was when the mask goes.
class BusyMask : public QWidget {
    Q_OBJECT
public:
    static BusyMask* show(QWidget* context, const QString& message = QString());
    // Removes the mask if one is shown; safe at any time.
    static void dispose();
    static BusyMask* current();

    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BusyMask(QWidget* window, const QString& message);
    static QPointer<BusyMask>& slot();
    QLabel* message_ = nullptr;
    QPointer<QWidget> returnFocus_;
};

} // namespace orbit
