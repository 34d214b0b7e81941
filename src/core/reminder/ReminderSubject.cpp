/*
 * Decides whether a pending entry may still be announced, using the record as stored now and not
 * what the entry remembers. find() loads the record and builds the notification together with its
 * reminder time and done state; remindsAt() then tests an entry against that result. Times are
 * compared through minuteStart(), so seconds never matter.
 */
#include "core/reminder/ReminderSubject.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"

#include <QDateTime>

namespace orbit {

namespace {
constexpr qint64 kMinuteMs = 60000;
}

qint64 ReminderSubject::minuteStart(qint64 ms) {
    // offsetFromUtc() is in seconds. Flooring the shifted local time matters only where the offset
    // is not a whole number of minutes.
    const qint64 offset = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
    const qint64 local = ms + offset;
    qint64 floored = local - local % kMinuteMs;
    // The remainder is negative before 1970, where subtracting it rounds up: -1 gives 0, so one
    // more minute yields -60000.
    if (local % kMinuteMs < 0)
        floored -= kMinuteMs;
    return floored - offset;
}

std::optional<ReminderSubject> ReminderSubject::find(int entryType, qint64 entryId) {
    AppDatabase& db = AppDatabase::instance();
    ReminderSubject subject;
    subject.notification.entryType = entryType;
    subject.notification.entryId = entryId;
    Notification& n = subject.notification;
    // The subtitles name the kind of record and are not translated.
    switch (entryType) {
    case TodoEntry::kPlanTask: {
        const auto task = db.planTaskDao().getOne(entryId);
        if (!task)
            return std::nullopt;
        // The title comes from the plan, so a task without one has nothing to show.
        const auto plan = db.planDao().getOne(task->planId);
        if (!plan)
            return std::nullopt;
        n.title = plan->title;
        n.subtitle = QStringLiteral("Plan");
        n.body = task->comment;
        subject.remindTime = task->dateTime;
        subject.done = task->isDone();
        return subject;
    }
    case TodoEntry::kCard: {
        const auto card = db.kbCardDao().getOne(entryId);
        if (!card)
            return std::nullopt;
        n.title = card->name;
        n.subtitle = QStringLiteral("Card");
        n.body = card->description;
        subject.remindTime = card->remindTime;
        subject.done = card->isDone();
        return subject;
    }
    case TodoEntry::kChecklistItem: {
        const auto item = db.kbChecklistItemDao().getOne(entryId);
        if (!item)
            return std::nullopt;
        n.title = item->name;
        n.subtitle = QStringLiteral("Checklist");
        n.body = item->name;
        subject.remindTime = item->remindTime;
        subject.done = item->isDone();
        return subject;
    }
    default:
        return std::nullopt;
    }
}

bool ReminderSubject::remindsAt(const TodoEntry& entry) const {
    return !done && remindTime != 0 && standsFor(entry, remindTime);
}

bool ReminderSubject::standsFor(const TodoEntry& entry, qint64 remindTime) {
    const qint64 reminder = minuteStart(remindTime);
    const qint64 at = minuteStart(entry.remindTime);
    // With the reminder at 10:00, a snooze at 10:10 stands; once the reminder moves to 10:30 it no
    // longer does. Other entries need the same minute.
    return entry.isSnooze() ? reminder <= at : reminder == at;
}

} // namespace orbit
