#include "core/reminder/ReminderCron.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/AlarmManager.h"

#include <QDateTime>

#include <exception>
#include <string>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("FwCron");
constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kDayMs = 86400000;
constexpr qint64 kWeekMs = 604800000;
// Longest single wait of the timer: the monotonic clock stands still during suspend.
constexpr int kMaxWaitMs = 10000;

// The start of the local minute holding `ms`.
qint64 localMinuteStart(qint64 ms) {
    const qint64 offset = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
    const qint64 local = ms + offset;
    qint64 floored = local - local % kMinuteMs;
    if (local % kMinuteMs < 0)
        floored -= kMinuteMs;
    return floored - offset;
}

// Writes a new alarm id into a kanban row without stamping LastModified: re-arming is not a change
// the other devices need to see.
void storeAlarmIdNT(const char* table, qint64 id, qint64 alarmId) {
    Connection& c = AppDatabase::instance().connection();
    auto stmt = c.prepare(std::string("UPDATE ") + table + " SET AlarmId = ? WHERE Id = ?");
    stmt->bind(1, static_cast<int64_t>(alarmId));
    stmt->bind(2, static_cast<int64_t>(id));
    stmt->exec();
}

} // namespace

ReminderCron& ReminderCron::instance() {
    static ReminderCron* cron = [] {
        auto* c = new ReminderCron();
        c->start();
        return c;
    }();
    return *cron;
}

ReminderCron::ReminderCron() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ReminderCron::onTimer);
}

qint64 ReminderCron::wallMinute(qint64 ms) {
    return ms / kMinuteMs;
}

void ReminderCron::start() {
    lastMinute_ = wallMinute(QDateTime::currentMSecsSinceEpoch());
    armTimer();
}

void ReminderCron::armTimer() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 toBoundary = (wallMinute(now) + 1) * kMinuteMs - now;
    timer_.start(int(qMin<qint64>(toBoundary + 5, kMaxWaitMs)));
}

void ReminderCron::onTimer() {
    const qint64 minute = wallMinute(QDateTime::currentMSecsSinceEpoch());
    if (minute != lastMinute_) {
        lastMinute_ = minute;
        ++ticks_;
        showDueNotifications();
        armComingWeek();
    }
    armTimer();
}

void ReminderCron::showDueNotifications() {
    try {
        auto& db = AppDatabase::instance();
        const qint64 now = localMinuteStart(Clock::now());
        const qint64 from = now - kDayMs;
        const qint64 to = now + kMinuteMs;
        for (const TodoEntry& entry : db.todoEntryDao().getAll(from, to)) {
            switch (entry.entryType) {
            case 1:
                if (const auto task = db.planTaskDao().getOne(entry.entryId)) {
                    if (const auto plan = db.planDao().getOne(task->planId))
                        AlarmManager::instance().fireNotification(task->comment, QStringLiteral("Plan"), plan->title);
                }
                break;
            case 2:
                if (const auto card = db.kbCardDao().getOne(entry.entryId))
                    AlarmManager::instance().fireNotification(card->description, QStringLiteral("Card"), card->name);
                break;
            case 3:
                if (const auto item = db.kbChecklistItemDao().getOne(entry.entryId))
                    AlarmManager::instance().fireNotification(item->name, QStringLiteral("Checklist"), item->name);
                break;
            default:
                break;
            }
            db.todoEntryDao().deleteOne(entry);
        }
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("_doNotifications() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

void ReminderCron::armComingWeek() {
    try {
        auto& db = AppDatabase::instance();
        auto& prefs = SharedPrefs::instance();
        auto& alarms = AlarmManager::instance();
        auto& entries = db.todoEntryDao();
        const qint64 now = Clock::now();
        const qint64 last = prefs.getLastAutoScheduleAlarmTime();
        if (now < last) {
            Log::i(kTag, QStringLiteral("_doSchedule() - less than interval 604800000, so clean outdated entries."));
            entries.deleteMany(now - kDayMs);
            return;
        }
        Log::i(kTag, QStringLiteral("_doSchedule() - run"));
        const qint64 end = now + kWeekMs;
        const auto local = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); };

        Transaction transaction;
        for (PlanTask task : db.planTaskDao().getActiveInRange(now, end)) {
            const auto old = entries.getOne(task.scheduleId, task.id, 1);
            if (!db.planDao().getOne(task.planId)) {
                Log::e(
                    kTag,
                    QStringLiteral("_doSchedule() - plan %1 is NOT found for task %2").arg(task.planId).arg(task.id));
                continue;
            }
            if (old)
                alarms.cancelAlarm(task.scheduleId);
            task.scheduleId = alarms.setAlarm(task.id, 1, local(task.dateTime));
            db.planTaskDao().updateScheduleIdNT(task.id, task.scheduleId);
        }

        const std::string window =
            " AND RemindTime >= " + std::to_string(now) + " AND RemindTime < " + std::to_string(end);
        for (const KbCard& card : db.kbCardDao().selectRecords("SELECT * FROM KbCards WHERE Status = 0" + window)) {
            if (entries.getOne(card.alarmId, card.id, 2))
                alarms.cancelAlarm(card.alarmId);
            storeAlarmIdNT("KbCards", card.id, alarms.setAlarm(card.id, 2, local(card.remindTime)));
        }
        // A ticked-off item (Status 0) has no reminder any more; arming it would announce done work.
        for (const KbChecklistItem& item :
             db.kbChecklistItemDao().selectRecords("SELECT * FROM KbChecklistItems WHERE Status <> 0" + window)) {
            if (entries.getOne(item.alarmId, item.id, 3))
                alarms.cancelAlarm(item.alarmId);
            storeAlarmIdNT("KbChecklistItems", item.id, alarms.setAlarm(item.id, 3, local(item.remindTime)));
        }
        transaction.commit();
        prefs.setLastAutoScheduleAlarmTime(end);
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("_doSchedule() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

} // namespace orbit
