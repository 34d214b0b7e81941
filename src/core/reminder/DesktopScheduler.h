#pragma once

#include "core/reminder/Notifier.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace orbit {

// The desktop implementation behind AlarmManager: pending reminders live in TodoEntries and ReminderCron
// turns due ones into notifications through the Notifier.
class DesktopScheduler {
public:
    DesktopScheduler();
    ~DesktopScheduler();

    // Prepares the notification service as "Orbit" and starts ReminderCron's jobs.
    void initialize();
    // Stores one pending entry for `time` (also when it lies in the past) and returns its alarm id.
    qint64 scheduleAlarm(qint64 entryId, int entryType, const QDateTime& time);
    void cancelAlarm(qint64 alarmId);
    void fireNotification(const QString& body, const QString& subtitle, const QString& title);

    // Replaces the notifier (tests record instead of showing). Never null.
    void setNotifier(std::unique_ptr<Notifier> notifier);
    Notifier& notifier() { return *notifier_; }

    // The next alarm id from the persistent counter lastUsedAlarmId, which holds the next id to hand
    // out (absent or 0: start at 1). The counter is advanced atomically, so concurrent arming
    // operations never receive the same id.
    static qint64 nextAlarmId();

private:
    std::unique_ptr<Notifier> notifier_;
};

} // namespace orbit
