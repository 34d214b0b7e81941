#include "core/reminder/ReminderCron.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/ReminderSubject.h"
#include "core/reminder/WeekArming.h"

#include <QDateTime>

#include <exception>
#include <set>
#include <utility>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("FwCron");
constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kDayMs = 86400000;
// Longest single wait of the timer: the monotonic clock stands still during suspend.
constexpr int kMaxWaitMs = 10000;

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
    tick();
    armTimer();
}

void ReminderCron::tick() {
    ++ticks_;
    // A weekly pass re-arms what is due from now on: after the notifications it would re-arm a reminder
    // of this minute that they had just shown, and it would show again at the next tick. The cleaning of
    // the other ticks comes after them, so that it cannot take what they still show (up to a day late).
    bool passDue = false;
    try {
        passDue = Clock::now() >= SharedPrefs::instance().getLastAutoScheduleAlarmTime();
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("_doSchedule() - failed with error = ") + QString::fromUtf8(e.what()));
    }
    if (passDue)
        armComingWeek();
    showDueNotifications();
    if (!passDue)
        armComingWeek();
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
        tick();
    }
    armTimer();
}

void ReminderCron::showDueNotifications() {
    try {
        auto& db = AppDatabase::instance();
        const qint64 now = ReminderSubject::minuteStart(Clock::now());
        const qint64 from = now - kDayMs;
        const qint64 to = now + kMinuteMs;
        // A record with several due entries (a snooze beside its reminder, or entries left twice by an
        // older version) is announced once.
        std::set<std::pair<int, qint64>> announced;
        for (const TodoEntry& entry : db.todoEntryDao().getAll(from, to)) {
            // An entry whose record was completed, moved or deleted (here or on another device) is
            // dropped without a word.
            const auto subject = ReminderSubject::find(entry.entryType, entry.entryId);
            if (subject && subject->remindsAt(entry) && announced.insert({entry.entryType, entry.entryId}).second)
                AlarmManager::instance().scheduler().fireReminder(subject->notification);
            db.todoEntryDao().deleteOne(entry);
        }
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("_doNotifications() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

void ReminderCron::armComingWeek() {
    try {
        auto& prefs = SharedPrefs::instance();
        const qint64 now = Clock::now();
        const qint64 last = prefs.getLastAutoScheduleAlarmTime();
        if (now < last) {
            Log::i(kTag, QStringLiteral("_doSchedule() - less than interval 604800000, so clean outdated entries."));
            AppDatabase::instance().todoEntryDao().deleteMany(now - kDayMs);
            return;
        }
        Log::i(kTag, QStringLiteral("_doSchedule() - run"));
        WeekArming::rearmAll(now);
        prefs.setLastAutoScheduleAlarmTime(now + WeekArming::kWindowMs);
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("_doSchedule() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

} // namespace orbit
