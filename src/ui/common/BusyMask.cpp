/*
 * Covers a window with a child widget that takes the focus and consumes input until it is disposed
 * of. A single static pointer holds the current mask, and show() and dispose() both go through it.
 * Each mask remembers which widget had the focus before, and a replacement inherits that from the
 * mask it replaces.
 */
#include "ui/common/BusyMask.h"

#include "ui/common/PlainText.h"
#include "ui/common/ProgressRing.h"
#include "ui/common/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orbit {

// A QPointer turns null by itself when the window is destroyed and takes its mask along, so no
// dangling mask is left here.
QPointer<BusyMask>& BusyMask::slot() {
    static QPointer<BusyMask> mask;
    return mask;
}

BusyMask* BusyMask::show(QWidget* context, const QString& message) {
    // A mask replacing another returns the focus to where the first one found it.
    QPointer<QWidget> focus = slot() ? slot()->returnFocus_ : QPointer<QWidget>(QApplication::focusWidget());
    // Runs after the focus was read, because it empties the slot. It also comes before the null
    // check: a call without a context still removes the current mask.
    dispose();
    if (!context)
        return nullptr;
    auto* mask = new BusyMask(context->window(), message);
    mask->returnFocus_ = focus;
    slot() = mask;
    return mask;
}

void BusyMask::dispose() {
    if (BusyMask* mask = slot()) {
        // Emptied before hiding, so code that runs because of the hide or the focus change already
        // finds no current mask.
        slot() = nullptr;
        const QPointer<QWidget> focus = mask->returnFocus_;
        mask->hide();
        // Deferred, so a mask can be removed while one of its own events is being handled.
        mask->deleteLater();
        // The keyboard user goes on where they were, not at the start of the window.
        if (focus && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    }
}

BusyMask* BusyMask::current() {
    return slot();
}

BusyMask::BusyMask(QWidget* window, const QString& message) : QWidget(window) {
    setObjectName(QStringLiteral("busyMask"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(message.isEmpty() ? tr("Loading") : message);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(Theme::kSpace4);
    layout->addStretch(1);
    layout->addWidget(new ProgressRing(this, 48), 0, Qt::AlignHCenter);
    if (!message.isEmpty()) {
        message_ = PlainText::label(message, this);
        message_->setObjectName(QStringLiteral("busyMaskMessage"));
        message_->setAttribute(Qt::WA_StyledBackground);
        message_->setAlignment(Qt::AlignCenter);
        layout->addWidget(message_, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    setGeometry(window->rect());
    // A child does not follow its parent's size by itself; the filter watches the window for that.
    window->installEventFilter(this);
    // Qualified because the static show() of this class hides the inherited one.
    QWidget::show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

QString BusyMask::message() const {
    return message_ ? message_->text() : QString();
}

void BusyMask::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::maskBackground());
}

// Qt passes ignored key and mouse events on to the parent, so they are accepted and end here. Key
// presses also skip QWidget::event(), which would let Tab move the focus off the mask. Accepting
// ShortcutOverride keeps a key from triggering a shortcut of the window.
bool BusyMask::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

// The event is only observed: the window still handles its own resize.
bool BusyMask::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace orbit
