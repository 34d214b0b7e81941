#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QElapsedTimer;
class QMenu;
class QTimer;
class QWidget;

namespace orbit {

// Gives a widget a context menu opened by a right click, the context-menu key, or a long press (half a
// second without moving). The menu is filled afresh on each opening and shown without blocking.
class ContextMenu : public QObject {
    Q_OBJECT
public:
    using Populate = std::function<void(QMenu* menu, const QPoint& localPos)>;

    static ContextMenu* attach(QWidget* target, Populate populate);
    // Opens the menu at a point of the target, as a right click there would.
    QMenu* open(const QPoint& localPos);
    // The menu opened last and still shown; tests trigger its actions.
    static QMenu* lastMenu();

    static constexpr int kLongPressMs = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ContextMenu(QWidget* target, Populate populate);
    QWidget* target_;
    Populate populate_;
    QTimer* longPress_ = nullptr;
    QPoint pressPos_;
    bool consumedRelease_ = false;
};

} // namespace orbit
