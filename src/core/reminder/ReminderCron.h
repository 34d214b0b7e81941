#pragma once

#include <QObject>
#include <QTimer>

namespace orbit {

// The two once-a-minute reminder jobs, run on the UI thread: showDueNotifications turns due entries into
// notifications, armComingWeek re-arms the coming week once a week and otherwise cleans stale entries.
// The timer follows the wall-clock minute; it never sleeps longer than a few seconds at a time, so
// a machine woken from suspend catches up within moments of waking instead of a whole minute late.
class ReminderCron : public QObject {
    Q_OBJECT
public:
    // Creates the singleton and starts its jobs.
    static ReminderCron& instance();

    // A cron that runs nothing until start() (tests drive the jobs by hand).
    ReminderCron();

    void showDueNotifications();
    void armComingWeek();

    // How many minute ticks ran both jobs.
    int tickCount() const { return ticks_; }

private:
    void start();
    void armTimer();
    void onTimer();
    static qint64 wallMinute(qint64 ms);

    QTimer timer_;
    qint64 lastMinute_ = 0;
    int ticks_ = 0;
};

} // namespace orbit
