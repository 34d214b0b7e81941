// Copies a large template into a kanban and deletes the copy again, reporting both times and, beside them, the
// time the search index takes for the written records afterwards. Each run deletes a second copy as the board
// screen does, keeping what it needs to take the deletion back.
// Tree: 20 lists x 50 cards x 2 checklists x 3 items (9,021 records per tree).

#include "core/db/AppDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/KanbanModel.h"
#include "core/search/SearchIndex.h"
#include "core/undo/UndoAction.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace orbit;

namespace {

constexpr int kLists = 20;
constexpr int kCards = 50;
constexpr int kChecklists = 2;
constexpr int kItems = 3;

KbKanban buildTemplate() {
    AppDatabase& db = AppDatabase::instance();
    Transaction transaction;
    KbKanban kanban = KbKanban::make({.id = KanbanModel::genNewId(), .name = "Bench", .templateType = 2});
    db.kbKanbanDao().insertOne(kanban);
    for (int l = 0; l < kLists; ++l) {
        KbList list = KbList::make({.id = KanbanModel::genNewId(), .kanbanId = kanban.id, .name = "List"});
        db.kbListDao().insertOne(list);
        for (int c = 0; c < kCards; ++c) {
            KbCard card = KbCard::make({.id = KanbanModel::genNewId(),
                                        .kanbanId = kanban.id,
                                        .listId = list.id,
                                        .name = "Card",
                                        .description = "A card of the benchmark template",
                                        .listCount = kChecklists});
            db.kbCardDao().insertOne(card);
            for (int k = 0; k < kChecklists; ++k) {
                KbChecklist checklist = KbChecklist::make({.id = KanbanModel::genNewId(),
                                                           .kanbanId = kanban.id,
                                                           .listId = list.id,
                                                           .cardId = card.id,
                                                           .name = "Checklist",
                                                           .checklistItemCount = kItems});
                db.kbChecklistDao().insertOne(checklist);
                for (int i = 0; i < kItems; ++i) {
                    KbChecklistItem item = KbChecklistItem::make({.id = KanbanModel::genNewId(),
                                                                  .kanbanId = kanban.id,
                                                                  .listId = list.id,
                                                                  .cardId = card.id,
                                                                  .checklistId = checklist.id,
                                                                  .name = "Item"});
                    db.kbChecklistItemDao().insertOne(item);
                }
            }
        }
    }
    transaction.commit();
    return kanban;
}

} // namespace

int main(int argc, char** argv) {
    AppDatabase::configureLibrary(); // as the program does at start
    QCoreApplication app(argc, argv);
    int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    if (runs < 1)
        runs = 1;

    test::TestHome home;
    const KbKanban source = buildTemplate();
    const int records = 1 + kLists * (1 + kCards * (1 + kChecklists * (1 + kItems)));
    std::printf("tree: %d lists x %d cards x %d checklists x %d items = %d records\n", kLists, kCards, kChecklists,
                kItems, records);

    // The search index takes the written records after the operation, off its path (the program does that
    // in the background, and a search before it runs); its time is shown beside the operation's.
    Connection& conn = AppDatabase::instance().connection();
    SearchIndex::catchUp(conn);
    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(source.id, false);
        const qint64 copyMs = timer.elapsed();
        timer.restart();
        SearchIndex::catchUp(conn);
        const qint64 copyIndexMs = timer.elapsed();

        timer.restart();
        KanbanModel::deleteKanbanTree(copy);
        const qint64 deleteMs = timer.elapsed();
        timer.restart();
        SearchIndex::catchUp(conn);
        const qint64 deleteIndexMs = timer.elapsed();

        const KbKanban second = KanbanModel::createKanbanTreeBasedOn(source.id, false);
        SearchIndex::catchUp(conn);
        UndoAction undo;
        timer.restart();
        KanbanModel::deleteKanbanTree(second, &undo);
        const qint64 deleteWithUndoMs = timer.elapsed();
        SearchIndex::catchUp(conn);
        std::printf("run %d: copy %lld ms, delete %lld ms (then the search index: %lld ms and %lld ms); delete "
                    "with its undo %lld ms (%zu rows kept)\n",
                    run, static_cast<long long>(copyMs), static_cast<long long>(deleteMs),
                    static_cast<long long>(copyIndexMs), static_cast<long long>(deleteIndexMs),
                    static_cast<long long>(deleteWithUndoMs), undo.rows.size());
    }
    std::printf("goal: copy <= 57 ms, delete <= 83 ms (the figures before the search index and the undo)\n");
    return 0;
}
