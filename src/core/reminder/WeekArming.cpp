#include "core/reminder/WeekArming.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/ReminderSubject.h"

#include <QDateTime>

#include <algorithm>
#include <string>

namespace orbit {

namespace {

const QString kCronTag = QStringLiteral("FwCron");

// Writes a new alarm id into a kanban row without stamping LastModified.
void storeKanbanAlarmId(const char* table, qint64 id, qint64 alarmId) {
    Connection& c = AppDatabase::instance().connection();
    auto stmt = c.prepare(std::string("UPDATE ") + table + " SET AlarmId = ? WHERE Id = ?");
    stmt->bind(1, static_cast<int64_t>(alarmId));
    stmt->bind(2, static_cast<int64_t>(id));
    stmt->exec();
}

} // namespace

std::vector<WeekArming::Due> WeekArming::dueRecords(qint64 now, qint64 end, bool logMissingPlans) {
    AppDatabase& db = AppDatabase::instance();
    std::vector<Due> due;
    for (const PlanTask& task : db.planTaskDao().getActiveInRange(now, end)) {
        if (!db.planDao().getOne(task.planId)) {
            if (logMissingPlans)
                Log::e(
                    kCronTag,
                    QStringLiteral("_doSchedule() - plan %1 is NOT found for task %2").arg(task.planId).arg(task.id));
            continue;
        }
        due.push_back({TodoEntry::kPlanTask, task.id, task.dateTime});
    }
    const std::string window = " AND RemindTime >= " + std::to_string(now) + " AND RemindTime < " + std::to_string(end);
    for (const KbCard& card : db.kbCardDao().selectRecords("SELECT * FROM KbCards WHERE Status = 0" + window))
        due.push_back({TodoEntry::kCard, card.id, card.remindTime});
    // A ticked-off item (Status 0) has no reminder any more; arming it would announce done work.
    for (const KbChecklistItem& item :
         db.kbChecklistItemDao().selectRecords("SELECT * FROM KbChecklistItems WHERE Status <> 0" + window))
        due.push_back({TodoEntry::kChecklistItem, item.id, item.remindTime});
    return due;
}

void WeekArming::storeAlarmId(const Due& due, qint64 alarmId) {
    switch (due.entryType) {
    case TodoEntry::kPlanTask:
        AppDatabase::instance().planTaskDao().updateScheduleIdNT(due.entryId, alarmId);
        break;
    case TodoEntry::kCard:
        storeKanbanAlarmId("KbCards", due.entryId, alarmId);
        break;
    case TodoEntry::kChecklistItem:
        storeKanbanAlarmId("KbChecklistItems", due.entryId, alarmId);
        break;
    default:
        break;
    }
}

void WeekArming::rearmAll(qint64 now) {
    AlarmManager& alarms = AlarmManager::instance();
    Transaction transaction;
    for (const Due& due : dueRecords(now, now + kWindowMs, true)) {
        alarms.cancelAlarm(due.entryId, due.entryType);
        storeAlarmId(due, alarms.setAlarm(due.entryId, due.entryType, QDateTime::fromMSecsSinceEpoch(due.remindTime)));
    }
    transaction.commit();
}

int WeekArming::armMissing(qint64 now) {
    AlarmManager& alarms = AlarmManager::instance();
    TodoEntryDao& entries = AppDatabase::instance().todoEntryDao();
    int armed = 0;
    // One write transaction from the look-up to the arming: a weekly pass on another thread cannot slip
    // in between and arm the same record a second time.
    Transaction transaction;
    // From the next minute on: the current minute's tick has shown what was due in it, and arming such
    // a reminder again would show it twice.
    for (const Due& due : dueRecords(ReminderSubject::minuteStart(now) + 60000, now + kWindowMs, false)) {
        const std::vector<TodoEntry> own = entries.getForEntry(due.entryType, due.entryId);
        if (std::any_of(own.begin(), own.end(),
                        [&](const TodoEntry& e) { return ReminderSubject::standsFor(e, due.remindTime); }))
            continue;
        alarms.cancelAlarm(due.entryId, due.entryType);
        alarms.setAlarm(due.entryId, due.entryType, QDateTime::fromMSecsSinceEpoch(due.remindTime));
        ++armed;
    }
    transaction.commit();
    return armed;
}

} // namespace orbit
