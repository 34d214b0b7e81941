/*
 * Shows a short text over the lower part of a window and removes it after a fixed time.
 */
#include "ui/common/FwToast.h"

#include "ui/common/Theme.h"

#include <QLabel>
#include <QTimer>

namespace orbit {

QLabel* FwToast::show(QWidget* context, const QString& text) {
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    auto* toast = new QLabel(text, window);
    toast->setObjectName(QStringLiteral("fwToast"));
    // Clicks go through to whatever lies under the text.
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast->setAttribute(Qt::WA_StyledBackground);
    toast->setWordWrap(true);
    toast->setAlignment(Qt::AlignCenter);
    toast->setMaximumWidth(qMax(200, window->width() * 2 / 3));
    toast->adjustSize();
    // In a window of 1000 by 600 the text is at most 666 wide and its top is at 360.
    toast->move((window->width() - toast->width()) / 2, window->height() * 6 / 10);
    toast->show();
    toast->raise();
    // With the toast as context, the timer does nothing if the window was destroyed first.
    QTimer::singleShot(kDurationMs, toast, &QObject::deleteLater);
    return toast;
}

} // namespace orbit
