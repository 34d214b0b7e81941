/*
 * Watches a widget's events through a filter and opens a freshly filled menu on a context-menu
 * event or when a press outlasts a timer. A left press starts the timer; moving too far, releasing
 * or a context-menu event stops it. Once the timer has fired, the next release is withheld from
 * the widget.
 */
#include "ui/common/ContextMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace orbit {

namespace {
// Horizontal and vertical distance added up: 4 and 4 still count as resting, 5 and 4 cancel the
// long press.
constexpr int kMoveTolerance = 8;

QPointer<QMenu>& lastOpened() {
    static QPointer<QMenu> menu;
    return menu;
}
} // namespace

ContextMenu* ContextMenu::attach(QWidget* target, Populate populate) {
    return new ContextMenu(target, std::move(populate));
}

// The target is the parent, so this object lives as long as the widget and callers need not keep
// the pointer.
ContextMenu::ContextMenu(QWidget* target, Populate populate)
    : QObject(target), target_(target), populate_(std::move(populate)) {
    target_->setContextMenuPolicy(Qt::DefaultContextMenu);
    target_->installEventFilter(this);
    longPress_ = new QTimer(this);
    longPress_->setSingleShot(true);
    longPress_->setInterval(kLongPressMs);
    connect(longPress_, &QTimer::timeout, this, [this] {
        // Set before the menu opens, as the button is still down and its release is yet to come.
        consumedRelease_ = true;
        open(pressPos_);
    });
}

QMenu* ContextMenu::lastMenu() {
    QMenu* menu = lastOpened();
    return menu && menu->isVisible() ? menu : nullptr;
}

QMenu* ContextMenu::open(const QPoint& localPos) {
    auto* menu = new QMenu(target_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    populate_(menu, localPos);
    if (menu->isEmpty()) {
        // Never shown, so it would never close and delete itself. The caller gets null.
        delete menu;
        return nullptr;
    }
    lastOpened() = menu;
    menu->popup(target_->mapToGlobal(localPos));
    return menu;
}

bool ContextMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_)
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // Otherwise a long press still being timed could open a second menu.
        longPress_->stop();
        open(menuEvent->pos());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Clears a mark left over when the release of the last long press never arrived here, for
        // instance because the menu took it.
        consumedRelease_ = false;
        if (mouse->button() == Qt::LeftButton) {
            pressPos_ = mouse->position().toPoint();
            longPress_->start();
        }
        // The press still reaches the target, so normal clicks go on working.
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (longPress_->isActive() && (mouse->position().toPoint() - pressPos_).manhattanLength() > kMoveTolerance)
            longPress_->stop();
        return false;
    }
    case QEvent::MouseButtonRelease:
        longPress_->stop();
        // A release that ends a long press must not also count as a click.
        if (consumedRelease_) {
            consumedRelease_ = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace orbit
