#pragma once

#include <QWidget>

namespace orbit {

class NumberWheel;

// Two number wheels, hours 0–24 and minutes 0–59, each followed by its unit. Starts at the whole hours and
// whole minutes of a duration in milliseconds; the opener reads the values back.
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
