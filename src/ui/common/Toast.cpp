/*
 * Shows a short notice as a label laid directly over the window that holds the context widget.
 */
#include "ui/common/Toast.h"

#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QTimer>

namespace orbit {

QLabel* Toast::show(QWidget* context, const QString& text) {
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    auto* toast = PlainText::label(text, window);
    toast->setObjectName(QStringLiteral("toast"));
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast->setAttribute(Qt::WA_StyledBackground);
    toast->setWordWrap(true);
    toast->setAlignment(Qt::AlignCenter);
    // The style must be applied before measuring, or the font and margins read below could still
    // change.
    toast->ensurePolished();
    // One line when it fits in two thirds of the window, wrapped beyond.
    const int padding = toast->contentsMargins().left() + toast->contentsMargins().right() + 2 * Theme::kSpace4;
    const int natural = QFontMetrics(toast->font()).horizontalAdvance(text) + padding;
    // In a window 900 wide the limit is 600: a notice needing 240 gets 240, a longer one wraps at
    // 600. The floor of 200 matters below a window width of 300.
    toast->setFixedWidth(qMin(natural, qMax(200, window->width() * 2 / 3)));
    toast->setFixedHeight(toast->heightForWidth(toast->width()));
    toast->move((window->width() - toast->width()) / 2, window->height() * 6 / 10);
    toast->show();
    toast->raise();
    // The toast is the timer's context, so nothing fires if the window destroys it first. Callers
    // must not use the returned pointer after this delay.
    QTimer::singleShot(kDurationMs, toast, &QObject::deleteLater);
    return toast;
}

} // namespace orbit
