// Reminders of records made, changed and deleted on another device: two devices synchronise through the
// reference server with the real client code; the second device's reminder jobs are driven minute by
// minute on a fake clock.
#include "TwoDeviceTest.h"

#include "core/base/FakeClock.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/kanban/KanbanModel.h"
#include "core/plan/PlanModel.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/RecordingNotifier.h"
#include "core/reminder/ReminderCron.h"
#include "core/sync/AccountService.h"
#include "core/sync/SyncHelper.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Titles in failure messages as text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using namespace orbit;
using namespace orbit::reliability;

namespace {

class TwoDeviceReminders : public TwoDeviceTest {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingNotifier>();
        notifier = recording.get();
        AlarmManager::instance().scheduler().setNotifier(std::move(recording));
        ASSERT_NO_FATAL_FAILURE(createAccount("reminders"));
        // The weekly pass ran on both devices just before: whatever is armed below, the pull armed it.
        for (const Device* device : {&a, &b}) {
            DeviceSwitch::activate(*device);
            SharedPrefs::instance().setLastAutoScheduleAlarmTime(start + 7 * 24 * 60 * kMinute - kMinute);
        }
        // Records are stamped after the installation time (the push takes what changed after it).
        clock->advance(1000);
    }
    // The minute tick of `at` on the active device; returns the titles it showed.
    std::vector<QString> tickAt(qint64 at) {
        notifier->shown.clear();
        clock->set(at);
        cron.armComingWeek();
        cron.showDueNotifications();
        std::vector<QString> titles;
        for (const Notification& n : notifier->shown)
            titles.push_back(n.title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    // As the plan screen creates a task: a plan of one task, armed at its time.
    qint64 createTask(const QString& title, qint64 at) {
        const qint64 planId = PlanModel::fresh()->createCustomPlan(QDateTime::fromMSecsSinceEpoch(at), title);
        return AppDatabase::instance().planTaskDao().getManyForPlan(planId).front().id;
    }
    // As the plan screen ticks a task off.
    void completeTask(qint64 taskId) {
        PlanTask task = *AppDatabase::instance().planTaskDao().getOne(taskId);
        AlarmManager::instance().cancelAlarm(task.id, TodoEntry::kPlanTask);
        task.scheduleId = 0;
        AppDatabase::instance().planTaskDao().replaceOne(task);
    }
    // As the card editor creates a card with a reminder.
    KbCard createCard(const QString& name, qint64 at) {
        KbCard card =
            KbCard::make({.id = KanbanModel::genNewId(), .kanbanId = 1, .listId = 1, .name = name, .remindTime = at});
        card.alarmId = AlarmManager::instance().setAlarm(card.id, TodoEntry::kCard, QDateTime::fromMSecsSinceEpoch(at));
        AppDatabase::instance().kbCardDao().insertOne(card);
        return card;
    }
    // As the card editor moves a card's reminder.
    void moveCardReminder(qint64 cardId, qint64 at) {
        KbCard card = *AppDatabase::instance().kbCardDao().getOne(cardId);
        AlarmManager::instance().cancelAlarm(card.id, TodoEntry::kCard);
        card.resetReminder();
        card.alarmId = AlarmManager::instance().setAlarm(card.id, TodoEntry::kCard, QDateTime::fromMSecsSinceEpoch(at));
        card.remindTime = at;
        AppDatabase::instance().kbCardDao().replaceOne(card);
    }

    RecordingNotifier* notifier = nullptr;
    ReminderCron cron; // driven by the tests
};

} // namespace

TEST_F(TwoDeviceReminders, pulledRemindersFireAtTheirMinuteAndFollowWhatTheOtherDeviceDidToThem) {
    const qint64 taskAt = start + 60 * kMinute, cardAt = start + 90 * kMinute;
    const qint64 doneTaskAt = start + 120 * kMinute, movedFrom = start + 150 * kMinute, movedTo = start + 200 * kMinute;
    DeviceSwitch::activate(a);
    createTask(QStringLiteral("Review"), taskAt);
    createCard(QStringLiteral("Call the bank"), cardAt);
    const qint64 doneTask = createTask(QStringLiteral("Practice"), doneTaskAt);
    const qint64 movedCard = createCard(QStringLiteral("Pay rent"), movedFrom).id;
    sync(a);
    sync(b); // B has never armed these: the pull does

    // B fires them at their minutes, not before.
    EXPECT_EQ(tickAt(taskAt - kMinute), std::vector<QString>{});
    EXPECT_EQ(tickAt(taskAt), std::vector<QString>{"Review"});
    EXPECT_EQ(tickAt(cardAt), std::vector<QString>{"Call the bank"});

    // A completes a task and moves a card's reminder; B learns it at its next synchronisation.
    DeviceSwitch::activate(a);
    completeTask(doneTask);
    moveCardReminder(movedCard, movedTo);
    sync(a);
    sync(b);
    EXPECT_EQ(tickAt(doneTaskAt), std::vector<QString>{});
    EXPECT_EQ(tickAt(movedFrom), std::vector<QString>{});
    EXPECT_EQ(tickAt(movedTo), std::vector<QString>{"Pay rent"});
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().count(), 0);
}

// Both devices hand out alarm ids from 1. A pulled card carries A's number, which on B belongs to B's own
// card; deleting the pulled card (on B, or on A and pulled) leaves B's card's reminder alone.
TEST_F(TwoDeviceReminders, deletingAPulledCardKeepsTheLocalReminderWithTheSameAlarmId) {
    const qint64 ownFirst = start + 30 * kMinute, ownSecond = start + 40 * kMinute;
    const qint64 pulledFirst = start + 50 * kMinute, pulledSecond = start + 60 * kMinute;
    DeviceSwitch::activate(b);
    const KbCard own1 = createCard(QStringLiteral("B's first"), ownFirst);
    const KbCard own2 = createCard(QStringLiteral("B's second"), ownSecond);
    DeviceSwitch::activate(a);
    const KbCard deletedOnB = createCard(QStringLiteral("A's first"), pulledFirst);
    const KbCard deletedOnA = createCard(QStringLiteral("A's second"), pulledSecond);
    ASSERT_EQ(deletedOnB.alarmId, own1.alarmId);
    ASSERT_EQ(deletedOnA.alarmId, own2.alarmId);
    sync(a);
    sync(b);
    ASSERT_EQ(AppDatabase::instance().kbCardDao().getOne(deletedOnB.id)->alarmId, own1.alarmId);

    KanbanModel::deleteCardTree(*AppDatabase::instance().kbCardDao().getOne(deletedOnB.id));
    sync(b);
    sync(a);
    KanbanModel::deleteCardTree(*AppDatabase::instance().kbCardDao().getOne(deletedOnA.id));
    sync(a);
    sync(b);
    ASSERT_FALSE(AppDatabase::instance().kbCardDao().getOne(deletedOnA.id).has_value());
    EXPECT_TRUE(AppDatabase::instance().todoEntryDao().getOne(own1.alarmId, own1.id, TodoEntry::kCard).has_value());
    EXPECT_TRUE(AppDatabase::instance().todoEntryDao().getOne(own2.alarmId, own2.id, TodoEntry::kCard).has_value());

    EXPECT_EQ(tickAt(ownFirst), std::vector<QString>{"B's first"});
    EXPECT_EQ(tickAt(ownSecond), std::vector<QString>{"B's second"});
    EXPECT_EQ(tickAt(pulledFirst), std::vector<QString>{});
    EXPECT_EQ(tickAt(pulledSecond), std::vector<QString>{});

    // A has B's cards from the pull, armed there at their minutes as well.
    DeviceSwitch::activate(a);
    EXPECT_EQ(tickAt(ownFirst), std::vector<QString>{"B's first"});
    EXPECT_EQ(tickAt(ownSecond), std::vector<QString>{"B's second"});
}
