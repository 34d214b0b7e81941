#pragma once

#include <QWidget>

namespace orbit {

class NumberWheel;

// A duration picked on two wheels instead of typed, so it can never be out of range or half entered.
// Seconds of the starting duration are dropped; the opener reads the result back on confirmation.
class TimeInputView : public QWidget {
    Q_OBJECT
public:
    explicit TimeInputView(qint64 milliseconds, QWidget* parent = nullptr);
    int hours() const;
    int minutes() const;
    qint64 milliseconds() const;
    NumberWheel* hourWheel() const { return hours_; }
    NumberWheel* minuteWheel() const { return minutes_; }

private:
    NumberWheel* hours_ = nullptr;
    NumberWheel* minutes_ = nullptr;
};

} // namespace orbit
