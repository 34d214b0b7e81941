#include "ui/about/ContactEntry.h"

#include "ui/common/Theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orbit {

ContactEntry::ContactEntry(const QString& caption, const QString& value, QWidget* parent)
    : QFrame(parent), value_(value) {
    setObjectName(QStringLiteral("contactEntry"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
    setAccessibleDescription(value);
    setToolTip(value);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace4, Theme::kSpace3, Theme::kSpace4, Theme::kSpace3);
    layout->setSpacing(Theme::kSpace1);
    auto* captionLabel = new QLabel(caption, this);
    captionLabel->setObjectName(QStringLiteral("contactCaption"));
    Theme::setTextStyle(captionLabel, TextStyle::bodySmall);
    Theme::setTone(captionLabel, Tone::secondary);
    auto* valueLabel = new QLabel(value, this);
    valueLabel->setObjectName(QStringLiteral("contactValue"));
    Theme::setTextStyle(valueLabel, TextStyle::titleMedium);
    layout->addWidget(captionLabel);
    layout->addWidget(valueLabel);
    const Theme& theme = Theme::current();
    setAttribute(Qt::WA_Hover);
    setStyleSheet(
        QStringLiteral("QFrame#contactEntry { background: %1; border-radius: 12px; border: 2px solid transparent; }\n"
                       "QFrame#contactEntry:hover { background: %2; }\n"
                       "QFrame#contactEntry:focus { border: 2px solid %3; }\n")
            .arg(Theme::cssColor(theme.color(ColorRole::surfaceVariant)),
                 Theme::cssColor(theme.color(ColorRole::surfaceVariant).darker(theme.isDark() ? 85 : 106)),
                 Theme::cssColor(theme.color(ColorRole::primary))));
}

void ContactEntry::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated(value_);
}

void ContactEntry::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT activated(value_);
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace orbit
