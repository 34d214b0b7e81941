#pragma once

#include "core/reminder/DesktopScheduler.h"

#include <QDateTime>
#include <QString>

namespace orbit {

// Facade of the reminder scheduler, used by the models and screens to arm and cancel reminders.
// Entry types: 1 plan task, 2 kanban card, 3 checklist item. Database failures throw to the caller.
class AlarmManager {
public:
    static AlarmManager& instance();

    // Prepares the notification service and starts the once-a-minute jobs. Called once at start-up.
    void initialize();
    // Arms one reminder for the record `entryId` of `entryType` at `time`; returns its alarm id (> 0).
    qint64 setAlarm(qint64 entryId, int entryType, const QDateTime& time);
    // Removes every pending entry of the alarm; no error when there is none.
    void cancelAlarm(qint64 alarmId);
    // Shows one desktop notification now.
    void fireNotification(const QString& body, const QString& subtitle, const QString& title);

    DesktopScheduler& scheduler() { return scheduler_; }

private:
    AlarmManager() = default;
    DesktopScheduler scheduler_;
};

} // namespace orbit
