#pragma once

#include "core/db/records/TodoEntry.h"
#include "core/reminder/DesktopScheduler.h"

#include <QDateTime>
#include <QString>

namespace orbit {

// Facade of the reminder scheduler, used by the models and screens to arm and cancel reminders.
// Entry types: TodoEntry::kPlanTask (1), kCard (2), kChecklistItem (3). Database failures throw to the
// caller.
class AlarmManager {
public:
    static AlarmManager& instance();

    // Prepares the notification service and starts the once-a-minute jobs. Called once at start-up.
    void initialize();
    // Arms one reminder for the record `entryId` of `entryType` at `time`; returns its alarm id (> 0),
    // which the record keeps.
    qint64 setAlarm(qint64 entryId, int entryType, const QDateTime& time);
    // The same for many records of one type (entry id, time), in order; returns their alarm ids.
    std::vector<qint64> setAlarms(int entryType, const std::vector<std::pair<qint64, QDateTime>>& entries);
    // Cancels the reminder of the record `entryId` of `entryType`: every pending entry of that record
    // goes, whatever alarm id the record carries now (a pulled record carries the number another device
    // gave it, which here may belong to an unrelated reminder). No error when there is none.
    void cancelAlarm(qint64 entryId, int entryType);
    // Shows one desktop notification now.
    void fireNotification(const QString& body, const QString& subtitle, const QString& title);
    // After a pull: arms the records due in the coming seven days that have no entry at their reminder
    // time yet (pulled ones, typically), by the weekly pass's rules. Records are not written. Failures
    // are logged, never thrown: the pull has succeeded whatever happens here.
    void armPulledRecords();

    DesktopScheduler& scheduler() { return scheduler_; }

private:
    AlarmManager() = default;
    DesktopScheduler scheduler_;
};

} // namespace orbit
