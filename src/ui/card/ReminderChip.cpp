/*
 * Shows a reminder time with a clear button, or a control for setting one when there is none.
 * Which of the two appears is decided in setReminder alone. The buttons only emit pickRequested or
 * clearRequested, so whoever handles these signals has to call setReminder for the chip to change.
 */
#include "ui/card/ReminderChip.h"

#include "core/i18n/LocaleFormat.h"
#include "ui/common/IconButton.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace orbit {

namespace {

// The background varies by state, while text and focus border come from the theme current at the
// time of the call, so a style set earlier keeps its old colours.
QString chipStyle(const QColor& background) {
    const Theme& theme = Theme::current();
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: 16px; padding: 6px 14px; }"
               "QPushButton:focus { border: 2px solid %3; }")
        .arg(Theme::cssColor(background), Theme::cssColor(theme.color(ColorRole::onSurface)),
             Theme::cssColor(theme.color(ColorRole::primary)));
}

QColor faintGrey() {
    QColor grey(0x9E, 0x9E, 0x9E);
    grey.setAlphaF(0.2f);
    return grey;
}

} // namespace

ReminderChip::ReminderChip(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    time_ = new QPushButton(this);
    time_->setObjectName(QStringLiteral("reminderTimeButton"));
    time_->setIcon(IconProvider::themed(QStringLiteral("alarm"), 18));
    time_->setStyleSheet(chipStyle(faintGrey()));
    layout->addWidget(time_);
    clear_ = new IconButton(QStringLiteral("close"), tr("Remove reminder"), this);
    clear_->setObjectName(QStringLiteral("reminderClearButton"));
    layout->addWidget(clear_);
    // Just one of set_ and setIcon_ is created, and the other has to stay null because setReminder
    // tests both. They share an object name, so a lookup by name works for either kind.
    if (kind_ == Kind::card) {
        set_ = new QPushButton(tr("Set reminder"), this);
        set_->setObjectName(QStringLiteral("setReminderButton"));
        layout->addWidget(set_);
        connect(set_, &QPushButton::clicked, this, &ReminderChip::pickRequested);
    } else {
        setIcon_ = new IconButton(QStringLiteral("alarm"), tr("Set reminder"), this);
        setIcon_->setObjectName(QStringLiteral("setReminderButton"));
        layout->addWidget(setIcon_);
        connect(setIcon_, &QToolButton::clicked, this, &ReminderChip::pickRequested);
    }
    connect(time_, &QPushButton::clicked, this, &ReminderChip::pickRequested);
    connect(clear_, &QToolButton::clicked, this, &ReminderChip::clearRequested);
    // Starts in the state without a reminder; it must come last, as it uses the buttons made
    // above.
    setReminder(0);
}

// Joins the date and the time with a space, each formatted separately by LocaleFormat.
QString ReminderChip::timeText(qint64 ms) {
    return LocaleFormat::formatDate(ms, QString::fromLatin1(LocaleFormat::kYMMMd)) + QLatin1Char(' ') +
           LocaleFormat::formatDate(ms, QString::fromLatin1(LocaleFormat::kJm));
}

// A time of 0 means no reminder; any other value counts as one, even if it lies in the past.
void ReminderChip::setReminder(qint64 remindTimeMs, bool required) {
    const bool pending = remindTimeMs != 0;
    // The requirement is met once a time is set: (0, true) gives true, while (1000, true) gives
    // false.
    required_ = required && !pending;
    time_->setVisible(pending);
    clear_->setVisible(pending);
    if (pending)
        time_->setText(timeText(remindTimeMs));
    if (set_) {
        set_->setVisible(!pending);
        QColor red = Theme::red();
        red.setAlphaF(0.6f);
        // The style is rebuilt on each call, so the red goes away once a reminder is no longer
        // required.
        set_->setStyleSheet(chipStyle(required_ ? red : faintGrey()));
    }
    if (setIcon_)
        setIcon_->setVisible(!pending);
}

} // namespace orbit
