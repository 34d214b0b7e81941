#include "ui/common/SnackBar.h"

#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace orbit {

namespace {
QPointer<SnackBar>& currentBar() {
    static QPointer<SnackBar> bar;
    return bar;
}
} // namespace

SnackBar* SnackBar::show(QWidget* context, const QString& text) {
    if (!context || !context->isVisible())
        return nullptr;
    if (SnackBar* previous = currentBar())
        previous->deleteLater();
    auto* bar = new SnackBar(context->window(), text);
    currentBar() = bar;
    return bar;
}

SnackBar* SnackBar::current() {
    return currentBar();
}

SnackBar::SnackBar(QWidget* window, const QString& text) : QFrame(window) {
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace4, Theme::kSpace3, Theme::kSpace4, Theme::kSpace3);
    label_ = PlainText::label(text, this);
    label_->setObjectName(QStringLiteral("snackBarText"));
    label_->setWordWrap(true);
    layout->addWidget(label_);
    window->installEventFilter(this);
    place();
    QFrame::show();
    raise();
    QTimer::singleShot(kDurationMs, this, &QObject::deleteLater);
}

QString SnackBar::text() const {
    return label_->text();
}

void SnackBar::place() {
    QWidget* window = parentWidget();
    const int height = qMax(48, heightForWidth(window->width()));
    setGeometry(0, window->height() - height, window->width(), height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

} // namespace orbit
