#pragma once

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/RecordingNotifier.h"
#include "core/reminder/ReminderCron.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

// Titles in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace orbit::test {

inline QDateTime local(int y, int m, int d, int h, int min, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}
inline qint64 ms(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}

constexpr qint64 kMinute = 60000;
constexpr qint64 kDay = 86400000;
constexpr qint64 kWeek = 604800000;

// A fresh home with a recording notifier, a fake clock at Monday 2024-06-03 10:05:12 and a cron that
// runs only when a test calls its jobs.
class ReminderTest : public ::testing::Test {
protected:
    ReminderTest() {
        auto recording = std::make_unique<RecordingNotifier>();
        notifier = recording.get();
        AlarmManager::instance().scheduler().setNotifier(std::move(recording));
    }

    TestHome home;
    ScopedFakeClock clock{ms(local(2024, 6, 3, 10, 5, 12))};
    AppDatabase& db = AppDatabase::instance();
    AlarmManager& alarms = AlarmManager::instance();
    RecordingNotifier* notifier = nullptr;
    ReminderCron cron; // not started: the tests drive the jobs

    // A task of `planId` due at `dateTime`, armed as the plan screens arm it unless `arm` is false.
    PlanTask addTask(qint64 id, qint64 planId, qint64 dateTime, bool arm = true) {
        PlanTask t = PlanTask::make({.dateTime = dateTime, .id = id, .planId = planId, .comment = "<i>task</i>"});
        if (arm)
            t.scheduleId = alarms.setAlarm(id, TodoEntry::kPlanTask, QDateTime::fromMSecsSinceEpoch(dateTime));
        db.planTaskDao().insertOne(t);
        return t;
    }
    void addPlan(qint64 id, const QString& title) {
        Plan p = Plan::make({.id = id, .nextEventDateTime = 0, .title = title, .entryTotalNumber = 1});
        db.planDao().insertOne(p);
    }
    // An open card with a reminder at `remindTime`, armed as the card editor arms it unless `arm` is false.
    KbCard addCard(qint64 id, const QString& name, qint64 remindTime, bool arm = true) {
        KbCard card = KbCard::make({.id = id,
                                    .kanbanId = 1,
                                    .listId = 1,
                                    .name = name,
                                    .description = name + " notes",
                                    .remindTime = remindTime});
        if (arm)
            card.alarmId = alarms.setAlarm(id, TodoEntry::kCard, QDateTime::fromMSecsSinceEpoch(remindTime));
        db.kbCardDao().insertOne(card);
        return card;
    }
    KbChecklistItem addItem(qint64 id, qint64 cardId, const QString& name, qint64 remindTime, bool arm = true) {
        KbChecklistItem item = KbChecklistItem::make({.id = id,
                                                      .kanbanId = 1,
                                                      .listId = 1,
                                                      .cardId = cardId,
                                                      .checklistId = 1,
                                                      .name = name,
                                                      .remindTime = remindTime});
        if (arm)
            item.alarmId = alarms.setAlarm(id, TodoEntry::kChecklistItem, QDateTime::fromMSecsSinceEpoch(remindTime));
        db.kbChecklistItemDao().insertOne(item);
        return item;
    }
    void sql(const std::string& statement) { db.connection().exec(statement); }
    std::vector<QString> shownTitles() const {
        std::vector<QString> out;
        for (const auto& s : notifier->shown)
            out.push_back(s.title);
        return out;
    }
    // The remind times of a record's pending entries, in time order.
    std::vector<qint64> entryTimes(qint64 entryId, int entryType) {
        std::vector<qint64> times;
        for (const TodoEntry& e : db.todoEntryDao().getForEntry(entryType, entryId))
            times.push_back(e.remindTime);
        std::sort(times.begin(), times.end());
        return times;
    }
};

} // namespace orbit::test
