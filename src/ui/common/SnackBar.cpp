/*
 * Shows one message bar along the lower edge of the context's window. open() replaces the bar
 * tracked in currentBar(), and the constructor lays the new one out, shows it and starts the timer
 * that deletes it. The show() with an action then adds a button and places the bar anew, as
 * eventFilter() does when the window is resized.
 */
#include "ui/common/SnackBar.h"

#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace orbit {

namespace {
QPointer<SnackBar>& currentBar() {
    static QPointer<SnackBar> bar;
    return bar;
}
} // namespace

SnackBar* SnackBar::open(QWidget* context, const QString& text, int durationMs) {
    if (!context || !context->isVisible())
        return nullptr;
    if (SnackBar* previous = currentBar())
        previous->deleteLater();
    auto* bar = new SnackBar(context->window(), text, durationMs);
    currentBar() = bar;
    return bar;
}

SnackBar* SnackBar::show(QWidget* context, const QString& text) {
    return open(context, text, kDurationMs);
}

SnackBar* SnackBar::show(QWidget* context, const QString& text, const QString& actionText, std::function<void()> action,
                         int durationMs) {
    SnackBar* bar = open(context, text, durationMs);
    if (!bar)
        return nullptr;
    bar->actionButton_ = new QPushButton(actionText, bar);
    bar->actionButton_->setObjectName(QStringLiteral("snackBarAction"));
    bar->actionButton_->setCursor(Qt::PointingHandCursor);
    // The button is taller than a line of text: the bar keeps its 48 points by giving it the vertical margins.
    bar->layout()->setContentsMargins(Theme::kSpace4, Theme::kSpace1, Theme::kSpace2, Theme::kSpace1);
    static_cast<QHBoxLayout*>(bar->layout())->addWidget(bar->actionButton_, 0, Qt::AlignVCenter);
    // Polishing applies the style sheet's font and padding, and activate() recomputes the layout
    // now; without both, place() could measure the bar before the button counts.
    bar->actionButton_->ensurePolished();
    bar->layout()->activate();
    bar->place();
    // The bar goes first, so what the action shows (another bar) is not taken away with it.
    connect(bar->actionButton_, &QPushButton::clicked, bar, [bar, action = std::move(action)] {
        bar->hide();
        bar->deleteLater();
        // deleteLater() leaves the bar alive until the event loop runs again, so the slot is
        // cleared by hand, unless a newer bar already holds it.
        if (currentBar() == bar)
            currentBar() = nullptr;
        if (action)
            action();
    });
    return bar;
}

SnackBar* SnackBar::current() {
    return currentBar();
}

SnackBar::SnackBar(QWidget* window, const QString& text, int durationMs) : QFrame(window) {
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace4, Theme::kSpace3, Theme::kSpace4, Theme::kSpace3);
    label_ = PlainText::label(text, this);
    label_->setObjectName(QStringLiteral("snackBarText"));
    label_->setWordWrap(true);
    layout->addWidget(label_, 1);
    window->installEventFilter(this);
    place();
    QFrame::show();
    raise();
    // The bar is the timer's context, so one deleted sooner is not touched when the time runs out.
    QTimer::singleShot(durationMs, this, &QObject::deleteLater);
}

QString SnackBar::text() const {
    return label_->text();
}

void SnackBar::place() {
    QWidget* window = parentWidget();
    // An action button may make the bar taller than its text alone.
    const int height = std::max({48, heightForWidth(window->width()), minimumSizeHint().height()});
    // In an 800 by 600 window, wrapped text that needs a height of 72 gives y = 600 - 72 = 528; a
    // bar that needs no more than 48 sits at y = 552.
    setGeometry(0, window->height() - height, window->width(), height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    // The bar is a child of the window and moves along with it, so only a resize calls for placing
    // it again.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

} // namespace orbit
