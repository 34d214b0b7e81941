/*
 * Splits a duration into whole hours and minutes for two wheels and joins them again on request.
 * The wheels hold the only state, so each getter reads what they show at that moment.
 */
#include "ui/common/TimeInputView.h"

#include "ui/common/NumberWheel.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orbit {

namespace {
constexpr qint64 kHourMs = 3600000;
constexpr qint64 kMinuteMs = 60000;
} // namespace

TimeInputView::TimeInputView(qint64 milliseconds, QWidget* parent) : QWidget(parent) {
    // A negative duration counts as 0, because division and remainder would otherwise hand the
    // wheels negative values.
    milliseconds = qMax<qint64>(0, milliseconds);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    layout->addStretch(1);
    hours_ = new NumberWheel(0, 24, int(milliseconds / kHourMs), this);
    hours_->setObjectName(QStringLiteral("hourWheel"));
    hours_->setAccessibleName(tr("hour"));
    layout->addWidget(hours_);
    auto* hourUnit = new QLabel(tr("hour"), this);
    Theme::setTextStyle(hourUnit, TextStyle::bodyLarge);
    layout->addWidget(hourUnit);
    layout->addSpacing(Theme::kSpace6);
    // The remainder after whole hours gives the minutes: 5430000 ms is 1 hour with 1830000 ms
    // left, which shows as 30 minutes, and the last 30 seconds are lost.
    minutes_ = new NumberWheel(0, 59, int((milliseconds % kHourMs) / kMinuteMs), this);
    minutes_->setObjectName(QStringLiteral("minuteWheel"));
    minutes_->setAccessibleName(tr("minute"));
    layout->addWidget(minutes_);
    auto* minuteUnit = new QLabel(tr("minute"), this);
    Theme::setTextStyle(minuteUnit, TextStyle::bodyLarge);
    layout->addWidget(minuteUnit);
    layout->addStretch(1);
}

int TimeInputView::hours() const {
    return hours_->value();
}
int TimeInputView::minutes() const {
    return minutes_->value();
}
qint64 TimeInputView::milliseconds() const {
    return hours() * kHourMs + minutes() * kMinuteMs;
}

} // namespace orbit
