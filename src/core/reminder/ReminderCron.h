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

    // Runs both jobs at once, then at every minute: a reminder whose time passed while the program
    // was not running (up to a day ago) shows at start rather than a minute later.
    void start();

    void showDueNotifications();
    void armComingWeek();

    // How many times both jobs ran, the run at start included.
    int tickCount() const { return ticks_; }

private:
    void armTimer();
    void onTimer();
    void tick();
    static qint64 wallMinute(qint64 ms);

    QTimer timer_;
    qint64 lastMinute_ = 0;
    int ticks_ = 0;
};

} // namespace orbit
