// Deletions and moves taken back on one device, and what a second device sees of them: both synchronise
// through the reference server with the real client code, on a fake clock.
#include "TwoDeviceTest.h"

#include "core/backup/SyncRecordTypes.h"
#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/kanban/CardService.h"
#include "core/kanban/KanbanModel.h"
#include "core/plan/PlanModel.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/RecordingNotifier.h"
#include "core/sync/AccountService.h"
#include "core/sync/SyncHelper.h"
#include "core/undo/UndoService.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <map>
#include <memory>
#include <string>
#include <utility>

using namespace orbit;
using namespace orbit::reliability;

namespace {

// The wire arrays of the records an action touched, by record type and id; null for a record that is
// not stored.
using Records = std::map<std::pair<int, qint64>, nlohmann::ordered_json>;

class TwoDeviceUndo : public TwoDeviceTest {
protected:
    void SetUp() override {
        AlarmManager::instance().scheduler().setNotifier(std::make_unique<RecordingNotifier>());
        ASSERT_NO_FATAL_FAILURE(createAccount("undo"));
        // Records are stamped after the installation time (the push takes what changed after it).
        clock->advance(1000);
    }

    // A board with a list and a card that has a comment, a checklist with an item and a reminder.
    KbCard createBoard() {
        const KbKanban kanban = KanbanModel::createKanbanTreeBasedOn(0, false);
        list = KanbanModel::createList(kanban.id, QStringLiteral("To do"), 0xFF2196F3);
        otherList = KanbanModel::createList(kanban.id, QStringLiteral("Done"), 0xFF4CAF50);
        KbCard card = KanbanModel::createCard(list);
        CardService::saveTexts(card.id, QStringLiteral("Call the bank"), QStringLiteral("before noon"));
        const std::optional<KbChecklist> checklist = CardService::addChecklist(card.id, QStringLiteral("Steps"));
        EXPECT_TRUE(checklist.has_value());
        CardService::addComment(card.id);
        CardService::setReminder(card.id, QDateTime::fromMSecsSinceEpoch(start + 90 * kMinute));
        return *CardService::card(card.id);
    }

    static Records records(const UndoAction& action) {
        Records out;
        for (const UndoAction::Row& row : action.rows)
            forEachSyncRecordType([&]<class R>(auto& dao) {
                if (R::kTypeCode != row.typeCode)
                    return;
                const std::optional<R> stored = dao.getOne(row.id);
                out[{row.typeCode, row.id}] = stored ? stored->toData() : nlohmann::ordered_json();
            });
        return out;
    }
    static bool allGone(const Records& records) {
        for (const auto& [key, data] : records)
            if (!data.is_null())
                return false;
        return true;
    }

    KbList list;
    KbList otherList;
};

} // namespace

// A deletes a card tree and a plan and synchronises, so B deletes them too; A takes both back. The records
// return with fresh stamps: A's push revives them on the server, and B has them again after its
// synchronisations, field by field as on A, with the card's reminder armed.
TEST_F(TwoDeviceUndo, deletionTakenBackAfterItsPushComesBackOnTheOtherDevice) {
    DeviceSwitch::activate(a);
    const KbCard card = createBoard();
    const qint64 planId =
        PlanModel::fresh()->createCustomPlan(QDateTime::fromMSecsSinceEpoch(start + 60 * kMinute), "Review");
    sync(a);
    sync(b);
    ASSERT_TRUE(CardService::card(card.id).has_value());

    DeviceSwitch::activate(a);
    clock->advance(1000);
    UndoAction cardDeletion;
    UndoAction planDeletion;
    CardService::deleteCard(card.id, &cardDeletion);
    PlanModel::fresh()->deletePlan(*AppDatabase::instance().planDao().getOne(planId), &planDeletion);
    sync(a);
    ASSERT_FALSE(AppDatabase::instance().deletionDao().hasAny()); // pushed
    sync(b);
    ASSERT_TRUE(allGone(records(cardDeletion)));
    ASSERT_TRUE(allGone(records(planDeletion)));

    DeviceSwitch::activate(a);
    clock->advance(1000);
    ASSERT_EQ(UndoService::undo(cardDeletion), UndoService::Result::undone);
    ASSERT_EQ(UndoService::undo(planDeletion), UndoService::Result::undone);
    const Records cardOnA = records(cardDeletion);
    const Records planOnA = records(planDeletion);
    ASSERT_FALSE(allGone(cardOnA));
    sync(a);
    sync(a); // A's own pushed deletion does not return to delete the rows again
    DeviceSwitch::activate(a);
    EXPECT_EQ(records(cardDeletion), cardOnA);
    EXPECT_EQ(records(planDeletion), planOnA);

    sync(b);
    sync(b);
    DeviceSwitch::activate(b);
    EXPECT_EQ(records(cardDeletion), cardOnA);
    EXPECT_EQ(records(planDeletion), planOnA);
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().getForEntry(TodoEntry::kCard, card.id).size(), 1u);
}

// Taken back before any push, the deletion never leaves A: B keeps the records throughout, unchanged.
TEST_F(TwoDeviceUndo, deletionTakenBackBeforeItsPushNeverReachesTheOtherDevice) {
    DeviceSwitch::activate(a);
    createBoard();
    sync(a);
    sync(b);

    DeviceSwitch::activate(a);
    clock->advance(1000);
    UndoAction listDeletion;
    KanbanModel::deleteKbListTree(list, &listDeletion);
    DeviceSwitch::activate(b);
    const Records onB = records(listDeletion);
    ASSERT_FALSE(allGone(onB));

    DeviceSwitch::activate(a);
    ASSERT_EQ(UndoService::undo(listDeletion), UndoService::Result::undone);
    EXPECT_FALSE(AppDatabase::instance().deletionDao().hasAny());
    EXPECT_EQ(records(listDeletion), onB);
    sync(a);
    sync(b);
    sync(b);
    DeviceSwitch::activate(b);
    EXPECT_EQ(records(listDeletion), onB);
}

// B renames the card A moved; once A's pull brought the rename, A's move is not taken back over it.
TEST_F(TwoDeviceUndo, undoRefusedAfterAPullChangedAMovedRecord) {
    DeviceSwitch::activate(a);
    const KbCard card = createBoard();
    sync(a);
    sync(b);

    DeviceSwitch::activate(a);
    clock->advance(1000);
    UndoAction move;
    ASSERT_TRUE(KanbanModel::moveCardTreeToList(card.id, otherList.id, &move));
    DeviceSwitch::activate(b);
    clock->advance(1000);
    CardService::saveTexts(card.id, QStringLiteral("Call the bank today"), QString());
    sync(b);
    sync(a);

    DeviceSwitch::activate(a);
    const Records beforeUndo = records(move);
    EXPECT_EQ(UndoService::undo(move), UndoService::Result::changedSince);
    EXPECT_EQ(records(move), beforeUndo);
    EXPECT_EQ(CardService::card(card.id)->name, QStringLiteral("Call the bank today"));
}
