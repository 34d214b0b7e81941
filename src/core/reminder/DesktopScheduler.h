#pragma once

#include "core/reminder/Notifier.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace orbit {

// The desktop implementation behind AlarmManager: pending reminders live in TodoEntries and ReminderCron
// turns due ones into notifications through the Notifier.
class DesktopScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kSnoozeMs = 10 * 60 * 1000;

    DesktopScheduler();
    ~DesktopScheduler() override;

    // Prepares the notification service as "Orbit" and starts ReminderCron's jobs.
    void initialize();
    // Stores one pending entry for `time` (also when it lies in the past) and returns its alarm id.
    qint64 scheduleAlarm(qint64 entryId, int entryType, const QDateTime& time);
    // The same for many records of one type, in order; returns their alarm ids.
    std::vector<qint64> scheduleAlarms(int entryType, const std::vector<std::pair<qint64, QDateTime>>& entries);
    // Removes every pending entry of the record, snoozes included, whatever alarm id it carries.
    void cancelAlarm(qint64 entryId, int entryType);
    void fireNotification(const QString& body, const QString& subtitle, const QString& title);
    // Shows the reminder of a record; the notification's buttons lead back to the record.
    void fireReminder(const Notification& notification);
    // Reminds of the record again kSnoozeMs from now. Only TodoEntries changes: the record keeps its
    // reminder time and LastModified, so nothing of a snooze travels to other devices.
    void snooze(qint64 entryId, int entryType);

    // Replaces the notifier (tests record instead of showing). Never null.
    void setNotifier(std::unique_ptr<Notifier> notifier);
    Notifier& notifier() { return *notifier_; }

    // The next alarm id from the persistent counter lastUsedAlarmId, which holds the next id to hand
    // out (absent or 0: start at 1). The counter is advanced atomically, so concurrent arming
    // operations never receive the same id.
    static qint64 nextAlarmId();
    // `count` ids at once, exactly those `count` calls of nextAlarmId() would give, for one write of the
    // preferences file instead of `count` (each write reaches the disk before it returns).
    static std::vector<qint64> nextAlarmIds(int count);

Q_SIGNALS:
    // The user clicked the reminder of this record (entry type and id as in TodoEntries). Reminders
    // are clickable only while something is connected here.
    void notificationActivated(qint64 entryId, int entryType);

private:
    std::unique_ptr<Notifier> notifier_;
};

} // namespace orbit
