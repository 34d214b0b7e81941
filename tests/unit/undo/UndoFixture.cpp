/*
 * Builds the stored world that the undo tests act on and turns it into text they can compare. The
 * constructor writes through the record helpers and the application's own services, then reads
 * back the records those services changed. dump() gathers tables through dumpTable(), and
 * comparing two dumps shows whether an undo restored the data. The undo stack and the alarm
 * scheduler are process-wide, so the constructor resets them before any record is written.
 */
#include "UndoFixture.h"

#include "core/db/SyncTables.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/kanban/CardService.h"
#include "core/plan/PlanTaskService.h"
#include "core/reminder/AlarmManager.h"
#include "core/undo/UndoStack.h"
#include "support/StoredRecord.h"

#include <QDateTime>

#include <SQLiteCpp/Statement.h>

namespace orbit::test {

UndoFixture::UndoFixture() {
    auto recording = std::make_unique<RecordingNotifier>();
    // The raw pointer is taken before the move hands ownership to the scheduler; the fixture only
    // observes through it.
    notifier = recording.get();
    AlarmManager::instance().scheduler().setNotifier(std::move(recording));
    UndoStack::instance().clear();

    category = stored(PlanCategory::makeFromArgb(0xFF2196F3, newId(), QStringLiteral("Work")));
    plan = stored(Plan::make({.id = newId(), .nextEventDateTime = 0, .title = "Exam", .category = category.id}));
    PlanTaskService::addTask(plan.id, QDateTime::fromMSecsSinceEpoch(kNow + 2 * kHour), &pendingTaskId);
    tick();
    PlanTaskService::addTask(plan.id, QDateTime::fromMSecsSinceEpoch(kNow + 26 * kHour));
    tick();
    PlanTaskService::addTask(plan.id, QDateTime::fromMSecsSinceEpoch(kNow + 50 * kHour), &doneTaskId);
    PlanTaskService::setDone(doneTaskId, true);
    // Read again so that the member matches the stored row after the task calls above. The
    // dereference relies on the row existing.
    plan = *db.planDao().getOne(plan.id);

    kanban = addKanban(QStringLiteral("Board"), 0);
    boardLabel = addLabel(kanban.id, QStringLiteral("urgent"));
    todo = addList(kanban.id, QStringLiteral("To do"));
    done = addList(kanban.id, QStringLiteral("Done"));
    card = addCard(todo, QStringLiteral("Card"));
    cardLabel = addLabel(card.id, QStringLiteral("urgent"));
    comment = addComment(card);
    checklist = addChecklist(card, QStringLiteral("Steps"), 2);
    doneItem = addItem(checklist, QStringLiteral("first"));
    openItem = addItem(checklist, QStringLiteral("second"));
    // One of two items is done, so the checklist stays incomplete and the card can keep its
    // reminder.
    CardService::checkItem(doneItem.id, true);
    CardService::setReminder(card.id, QDateTime::fromMSecsSinceEpoch(kNow + 3 * kHour));
    CardService::setItemReminder(openItem.id, QDateTime::fromMSecsSinceEpoch(kNow + 4 * kHour));
    // Starts from a fresh read because replaceOne() writes the whole record: the older copy in
    // card predates the reminder and would wipe it.
    KbCard counted = *db.kbCardDao().getOne(card.id);
    counted.commentCount = 1;
    db.kbCardDao().replaceOne(counted);
    plainCard = addCard(todo, QStringLiteral("Plain"));
    CardService::setReminder(plainCard.id, QDateTime::fromMSecsSinceEpoch(kNow + 5 * kHour));
    otherKanban = addKanban(QStringLiteral("Other"), 0);
    otherList = addList(otherKanban.id, QStringLiteral("Inbox"));

    // These copies are brought up to date after the service calls. plainCard and doneItem keep the
    // state they had when created, so use their ids to look up current values.
    card = *db.kbCardDao().getOne(card.id);
    checklist = *db.kbChecklistDao().getOne(checklist.id);
    openItem = *db.kbChecklistItemDao().getOne(openItem.id);
    tick();
}

UndoFixture::~UndoFixture() {
    UndoStack::instance().clear();
}

TableDump UndoFixture::dumpTable(const std::string& table, bool withStamps) {
    TableDump rows;
    // Ordering by the first three columns makes two dumps of equal data equal, whatever order the
    // rows were written in.
    SQLite::Statement stmt(db.connection().database(), "SELECT * FROM " + table + " ORDER BY 1, 2, 3");
    while (stmt.executeStep()) {
        std::string row;
        for (int i = 0; i < stmt.getColumnCount(); ++i) {
            const std::string name = stmt.getColumnName(i);
            if (!withStamps && (name == "LastModified" || name == "DeletionDate"))
                continue;
            row += name + "=" + stmt.getColumn(i).getString() + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

DatabaseDump UndoFixture::dump(bool withStamps) {
    DatabaseDump tables;
    for (const SyncTable& table : SyncTables::all())
        tables[table.table] = dumpTable(table.table, withStamps);
    tables["Deletions"] = dumpTable("Deletions", withStamps);
    tables["TodoEntries"] = dumpTable("TodoEntries", withStamps);
    return tables;
}

void UndoFixture::push() {
    // No server takes part: deleting up to the newest row id clears the records present now.
    DeletionDao::deleteUpTo(DeletionDao::lastRowId());
}

} // namespace orbit::test
