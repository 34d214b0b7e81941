/*
 * Exercises the kanban DAOs against the database singleton: tests insert records through a DAO,
 * then check what one-off getters, live queries, deletes and orphan purges return. The fixture
 * sets up a test home and a fake clock before it takes the database reference, so time stamps are
 * predictable. Live queries are read in two ways: current() refreshes one by hand, while
 * ChangeHub::deliverNow() pushes earlier writes to it. Raw SQL counts, mostly on Deletions, check
 * side effects that the DAO results do not show.
 */
#include "core/db/AppDatabase.h"
#include "core/db/ChangeHub.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace orbit;

namespace {

// Start of the fake clock. Expected stamps are computed from it, such as kNow + 5000 after
// advance(5000).
constexpr qint64 kNow = 1765000000000;

// For queries whose row order is not under test. A set also hides duplicates, so a row returned
// twice would go unnoticed here.
template <class R> std::set<qint64> idsOf(const std::vector<R>& rows) {
    std::set<qint64> ids;
    for (const R& r : rows)
        ids.insert(r.id);
    return ids;
}

// Keeps both order and duplicates, so use this one where the sort order is part of what the test
// promises.
template <class R> std::vector<qint64> orderedIds(const std::vector<R>& rows) {
    std::vector<qint64> ids;
    for (const R& r : rows)
        ids.push_back(r.id);
    return ids;
}

// Reads a live query without waiting for a change delivery: refresh() runs it, then the value is
// taken. A failed query is reported with its error text, and an absent value becomes an empty T so
// the caller's comparison still runs. EXPECT is needed here because the ASSERT macros only work in
// functions returning void.
template <class T> T current(LiveQueryPtr<T>& query) {
    query->refresh();
    EXPECT_FALSE(query->hasError()) << query->error().toStdString();
    return query->value().value_or(T{});
}

// Members are built in declaration order, so home and clock exist before AppDatabase::instance()
// is called, and they are destroyed in reverse. Keep that order when adding members. GoogleTest
// builds a new fixture object for each test.
class KbDaoTest : public ::testing::Test {
protected:
    test::TestHome home;
    ScopedFakeClock clock{kNow};
    AppDatabase& db = AppDatabase::instance();

    // Goes around the DAOs to look at a table directly; the statement must yield a single integer.
    qint64 countRows(const char* sql) { return db.connection().queryInt(sql); }
};

} // namespace

TEST_F(KbDaoTest, kanbanSectionsClassifyByTypeArchivedAndStatus) {
    struct Row {
        qint64 id, templateType, archived, status;
    };
    // Rows 102 and 103 each meet just one of the two archive conditions, status 2 or the archived
    // flag, to show that either is enough.
    const Row rows[] = {
        {101, 0, 0, 1}, // active
        {102, 0, 0, 2}, // completed: archived
        {103, 0, 1, 1}, // archived
        {104, 0, 0, 0}, // not started: active
        {105, 1, 0, 1}, // blank-style template
        {106, 2, 1, 2}, // user template, archived flags do not matter
        {107, 5, 0, 1}, // unknown template type: only getAllTemplates
    };
    for (const Row& r : rows) {
        KbKanban k = KbKanban::make({.id = r.id, .name = "k", .templateType = r.templateType});
        // make() is given only the template type; the other two inputs of the classification are
        // assigned before the insert.
        k.archived = r.archived;
        k.status = r.status;
        db.kbKanbanDao().insertOne(k);
    }
    auto& dao = db.kbKanbanDao();
    // Section 1 is active, 2 archived and 3 templates. Row 107 must appear in none of them.
    auto active = dao.watchPerType(1);
    auto archived = dao.watchPerType(2);
    auto templates = dao.watchPerType(3);
    EXPECT_EQ(idsOf(current(active)), (std::set<qint64>{101, 104}));
    EXPECT_EQ(idsOf(current(archived)), (std::set<qint64>{102, 103}));
    EXPECT_EQ(idsOf(current(templates)), (std::set<qint64>{105, 106}));
    // Takes rows with a template type other than 0, so 107 shows up here although section 3
    // accepts only types 1 and 2.
    EXPECT_EQ(idsOf(dao.getAllTemplates()), (std::set<qint64>{105, 106, 107}));

    // Makes sure the message is not in the log yet, so the match below can only come from
    // watchPerType(0).
    EXPECT_FALSE(home.logText().contains("streamGetAllPerType(default)"));
    auto fallback = dao.watchPerType(0);
    // A section number outside 1 to 3 falls back to every non-template kanban, active and archived
    // together, and logs an error.
    EXPECT_EQ(idsOf(current(fallback)), (std::set<qint64>{101, 102, 103, 104}));
    const QString log = home.logText();
    EXPECT_TRUE(log.contains(" (E) KbKanbanDao : streamGetAllPerType(default)")) << log.toStdString();
}

TEST_F(KbDaoTest, activeKanbansComeInCustomOrderThenIdAndFollowWrites) {
    // Ids 30 and 20 share order 5, so the id breaks the tie: 20, 30, then 10 with order 7. The
    // insertion order 30, 10, 20 differs from that, so unsorted rows would fail.
    for (auto [id, order] : {std::pair<qint64, qint64>{30, 5}, {10, 7}, {20, 5}}) {
        KbKanban k = KbKanban::make({.id = id, .name = "k", .templateType = 0, .customOrder = order});
        db.kbKanbanDao().insertOne(k);
    }
    auto active = db.kbKanbanDao().watchActive();
    std::vector<std::vector<qint64>> seen;
    // listen() calls back at once with the present rows, which is why one result is expected
    // before any further write.
    active->listen([&](const std::vector<KbKanban>& rows) { seen.push_back(orderedIds(rows)); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<qint64>{20, 30, 10}));

    KbKanban done = *db.kbKanbanDao().getOne(30);
    // Status 2 moves kanban 30 out of the active section, so the next result should be 20, 10.
    done.status = 2;
    db.kbKanbanDao().replaceOne(done);
    // Delivers the change now, and exactly one more result must arrive for the one write.
    ChangeHub::instance().deliverNow();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::vector<qint64>{20, 10}));
}

TEST_F(KbDaoTest, listsAndCardsInDisplayOrder) {
    // Lists and cards get the same orders, so one expectation covers both: ids 2 and 3 tie on
    // order 1 and sort by id, then 1 follows with order 2. Card ids are the list ids plus 100.
    for (auto [id, order] : {std::pair<qint64, qint64>{3, 1}, {1, 2}, {2, 1}}) {
        KbList l = KbList::make({.id = id, .kanbanId = 50, .name = "l", .customOrder = order});
        db.kbListDao().insertOne(l);
        // No list with id 7 is inserted; watchForList() goes by the card's own listId.
        KbCard c = KbCard::make({.id = id + 100, .kanbanId = 50, .listId = 7, .name = "c", .customOrder = order});
        db.kbCardDao().insertOne(c);
    }
    // Belongs to another kanban and must stay out of both results for kanban 50.
    KbList other = KbList::make({.id = 4, .kanbanId = 51, .name = "l"});
    db.kbListDao().insertOne(other);
    auto lists = db.kbListDao().watchForKanban(50);
    EXPECT_EQ(orderedIds(current(lists)), (std::vector<qint64>{2, 3, 1}));
    EXPECT_EQ(idsOf(db.kbListDao().getAllForKanban(50)), (std::set<qint64>{1, 2, 3}));
    auto cards = db.kbCardDao().watchForList(7);
    EXPECT_EQ(orderedIds(current(cards)), (std::vector<qint64>{102, 103, 101}));
}

TEST_F(KbDaoTest, collectionFilterUsesStatusAndNeverListsKanbanCards) {
    struct Row {
        qint64 id, kanbanId, status, listCount, listDoneCount;
    };
    const Row rows[] = {
        {1, 0, 0, 0, 0}, {2, 0, 1, 0, 0}, {3, 0, 0, 2, 2}, // checklists complete, status open: working
        {4, 9, 0, 0, 0}, {5, 9, 1, 0, 0},
    };
    for (const Row& r : rows) {
        // kanbanId doubles as listId: 0 for both marks a collection card, 9 puts the card in a
        // kanban.
        KbCard c = KbCard::make({.id = r.id, .kanbanId = r.kanbanId, .listId = r.kanbanId, .name = "c"});
        c.status = r.status;
        c.listCount = r.listCount;
        c.listDoneCount = r.listDoneCount;
        db.kbCardDao().insertOne(c);
    }
    // Cards 4 and 5 sit in kanban 9 and so are missing from every expected set. Even the filter
    // "all" means all collection cards, not all cards.
    const std::pair<MyCardsStatusFilter, std::set<qint64>> cases[] = {
        {MyCardsStatusFilter::all, {1, 2, 3}},
        {MyCardsStatusFilter::working, {1, 3}},
        {MyCardsStatusFilter::done, {2}},
    };
    for (const auto& [filter, expected] : cases) {
        auto query = db.kbCardDao().watchForCollection(filter);
        // The filter number in the message tells which case failed.
        EXPECT_EQ(idsOf(current(query)), expected) << int(filter);
    }
}

TEST_F(KbDaoTest, activeInRangeCardsNeedOpenStatusItemsDoNot) {
    const qint64 t = kNow + 60000;
    KbCard open = KbCard::make({.id = 1, .kanbanId = 0, .listId = 0, .name = "", .remindTime = t});
    // Lies exactly on the upper bound of the range queried below, which is exclusive: [t, t + 1)
    // holds t but not t + 1.
    KbCard later = KbCard::make({.id = 2, .kanbanId = 0, .listId = 0, .name = "", .remindTime = t + 1});
    // For cards, status 1 means done, so this one is left out although its time is in range.
    KbCard done = KbCard::make({.id = 3, .kanbanId = 0, .listId = 0, .name = "", .status = 1, .remindTime = t});
    for (KbCard* c : {&open, &later, &done})
        db.kbCardDao().insertOne(*c);
    EXPECT_EQ(idsOf(db.kbCardDao().getActiveInRange(t, t + 1)), (std::set<qint64>{1}));

    KbChecklistItem openItem = KbChecklistItem::make(
        {.id = 11, .kanbanId = 0, .listId = 0, .cardId = 0, .checklistId = 0, .name = "", .remindTime = t});
    // Items count the other way round from cards: 0 is done and make() starts them at 1. This done
    // item is still returned, because the item query looks at the time only. Callers that want
    // open items must check the status themselves.
    KbChecklistItem doneItem = KbChecklistItem::make({.id = 12,
                                                      .kanbanId = 0,
                                                      .listId = 0,
                                                      .cardId = 0,
                                                      .checklistId = 0,
                                                      .name = "",
                                                      .status = 0,
                                                      .remindTime = t});
    // One millisecond below the lower bound, which is inclusive.
    KbChecklistItem before = KbChecklistItem::make(
        {.id = 13, .kanbanId = 0, .listId = 0, .cardId = 0, .checklistId = 0, .name = "", .remindTime = t - 1});
    for (KbChecklistItem* i : {&openItem, &doneItem, &before})
        db.kbChecklistItemDao().insertOne(*i);
    EXPECT_EQ(idsOf(db.kbChecklistItemDao().getActiveInRange(t, t + 1)), (std::set<qint64>{11, 12}));
}

TEST_F(KbDaoTest, recentlyUsedLabelsOfferOtherOwnersNamesOnce) {
    constexpr qint64 owner = 500;
    qint64 id = 20000000;
    // Each call takes the next id, starting at 20000001, so labels with equal names remain
    // separate rows.
    auto add = [&](qint64 ownerId, const char* name) {
        KbLabel l = KbLabel::make({.id = ++id, .ownerId = ownerId, .type = 0, .name = name, .color = 0xFF00FF00});
        db.kbLabelDao().insertOne(l);
    };
    // The owner and twenty others all have "X". However often others use it, a name the owner
    // already has must not be offered.
    add(owner, "X");
    for (qint64 other = 1; other <= 20; ++other)
        add(other, "X");
    // "Y" has two other owners but must be offered once.
    add(601, "Y");
    add(602, "Y");
    add(603, "Z");

    auto recent = db.kbLabelDao().watchRecentlyUsed(owner);
    std::vector<QString> names;
    for (const KbLabel& l : current(recent)) {
        names.push_back(l.name);
        EXPECT_NE(l.ownerId, owner);
        EXPECT_EQ(l.color, 0xFF00FF00);
    }
    // The order of the offers is not under test, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{"Y", "Z"}));

    // The owner takes Y: it is no longer offered, through the live re-run.
    add(owner, "Y");
    ChangeHub::instance().deliverNow();
    // Reads value() without refresh(), so the new result can only come from the delivery above.
    ASSERT_TRUE(recent->value().has_value());
    ASSERT_EQ(recent->value()->size(), 1u);
    EXPECT_EQ(recent->value()->front().name, "Z");
}

TEST_F(KbDaoTest, recentlyUsedLabelsStopAtOneHundred) {
    // Each owner has one label with a name of its own. Owner 1 already has "1", which leaves 119
    // candidates, enough to reach the limit of 100.
    for (qint64 i = 1; i <= 120; ++i) {
        KbLabel l =
            KbLabel::make({.id = 20000000 + i, .ownerId = i, .type = 0, .name = QString::number(i), .color = 0});
        db.kbLabelDao().insertOne(l);
    }
    auto recent = db.kbLabelDao().watchRecentlyUsed(1);
    EXPECT_EQ(current(recent).size(), 100u);
}

TEST_F(KbDaoTest, labelsOfAnOwnerInIdOrder) {
    // Inserted out of order, so the expected ascending ids must come from the query's sorting.
    for (qint64 id : {30000003, 30000001, 30000002}) {
        KbLabel l = KbLabel::make({.id = id, .ownerId = 8, .type = 0, .name = "n", .color = 0});
        db.kbLabelDao().insertOne(l);
    }
    auto labels = db.kbLabelDao().watchForOwner(8);
    EXPECT_EQ(orderedIds(current(labels)), (std::vector<qint64>{30000001, 30000002, 30000003}));
    EXPECT_EQ(db.kbLabelDao().getAllForOwner(8).size(), 3u);
    EXPECT_TRUE(db.kbLabelDao().getAllForOwner(9).empty());
}

TEST_F(KbDaoTest, deleteManyForChecklistDeletesItsItemsWithOneRecordEach) {
    // Checklist 70 holds three items: 3 comes first with order 1, then 1 and 2 tie on order 2 and
    // sort by id. Item 4 belongs to checklist 71 and must survive.
    for (auto [id, checklist, order] :
         {std::tuple<qint64, qint64, qint64>{3, 70, 1}, {1, 70, 2}, {2, 70, 2}, {4, 71, 1}}) {
        KbChecklistItem item = KbChecklistItem::make({.id = id,
                                                      .kanbanId = 0,
                                                      .listId = 0,
                                                      .cardId = 0,
                                                      .checklistId = checklist,
                                                      .name = "i",
                                                      .customOrder = order});
        db.kbChecklistItemDao().insertOne(item);
    }
    const auto deleted = db.kbChecklistItemDao().deleteManyForChecklist(70);
    // The deleted rows come back in display order, not in id order.
    EXPECT_EQ(orderedIds(deleted), (std::vector<qint64>{3, 1, 2}));
    // Checklist items are recorded as type 13. The total below is also 3, so the delete wrote no
    // records of another type.
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM Deletions WHERE Type = 13"), 3);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM Deletions"), 3);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM KbChecklistItems"), 1);
    // A checklist without items is no error; the result is just empty.
    EXPECT_TRUE(db.kbChecklistItemDao().deleteManyForChecklist(70).empty());
}

TEST_F(KbDaoTest, checklistReplaceCanLeaveTheStampAlone) {
    KbChecklist checklist =
        KbChecklist::make({.id = 5, .kanbanId = 0, .listId = 0, .cardId = 1, .name = "c", .checklistItemCount = 0});
    db.kbChecklistDao().insertOne(checklist);
    // insertOne() writes the stamp back into the record passed in, not only into the row.
    EXPECT_EQ(checklist.lastModified, kNow);

    // Moves the clock on, since otherwise an unwanted new stamp would equal the old one and go
    // unnoticed.
    clock->advance(5000);
    checklist.isExpanded = false;
    // With false as second argument the row is written but lastModified stays as it was, in the
    // object and in the table. Folding a checklist thus does not make it count as changed, as
    // countChanged() confirms below.
    EXPECT_TRUE(db.kbChecklistDao().replaceOne(checklist, false));
    EXPECT_EQ(checklist.lastModified, kNow);
    auto stored = db.kbChecklistDao().getOne(5);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isExpanded);
    EXPECT_EQ(stored->lastModified, kNow);
    EXPECT_EQ(db.kbChecklistDao().countChanged(kNow + 1), 0);

    checklist.name = "renamed";
    // By default replaceOne() stamps the record with the current time, here kNow + 5000, in both
    // object and row.
    EXPECT_TRUE(db.kbChecklistDao().replaceOne(checklist));
    EXPECT_EQ(checklist.lastModified, kNow + 5000);
    EXPECT_EQ(db.kbChecklistDao().getOne(5)->lastModified, kNow + 5000);

    auto checklists = db.kbChecklistDao().watchForCard(1);
    EXPECT_EQ(current(checklists).size(), 1u);
}

TEST_F(KbDaoTest, commentsOfACard) {
    // Cards 10 and 11 are told apart by the one-off getter and by the live query.
    for (auto [id, card] : {std::pair<qint64, qint64>{1, 10}, {2, 10}, {3, 11}}) {
        KbComment comment = KbComment::make({.id = id, .kanbanId = 0, .listId = 0, .cardId = card, .content = "c"});
        db.kbCommentDao().insertOne(comment);
    }
    EXPECT_EQ(idsOf(db.kbCommentDao().getAllForCard(10)), (std::set<qint64>{1, 2}));
    auto live = db.kbCommentDao().watchForCard(11);
    EXPECT_EQ(idsOf(current(live)), (std::set<qint64>{3}));
}

TEST_F(KbDaoTest, purgesRemoveOrphansWithoutDeletionRecords) {
    // Builds one intact chain, kanban 100, list 200, card 300, checklist 400 and item 500, with
    // comment 600 on the card. Beside it stand rows that point to the absent parent 999.
    KbKanban kanban = KbKanban::make({.id = 100, .name = "k", .templateType = 0});
    db.kbKanbanDao().insertOne(kanban);
    KbList list = KbList::make({.id = 200, .kanbanId = 100, .name = "l"});
    KbList orphanList = KbList::make({.id = 201, .kanbanId = 999, .name = "l"});
    db.kbListDao().insertOne(list);
    db.kbListDao().insertOne(orphanList);
    KbCard card = KbCard::make({.id = 300, .kanbanId = 100, .listId = 200, .name = "c"});
    // Its kanban exists and only the list is missing, which is enough to make a card an orphan.
    KbCard orphanCard = KbCard::make({.id = 301, .kanbanId = 100, .listId = 999, .name = "c"});
    // Zero for kanban and list marks a collection card. It has no parent by design and must
    // survive the purge.
    KbCard collectionCard = KbCard::make({.id = 302, .kanbanId = 0, .listId = 0, .name = "c"});
    for (KbCard* c : {&card, &orphanCard, &collectionCard})
        db.kbCardDao().insertOne(*c);
    KbChecklist checklist =
        KbChecklist::make({.id = 400, .kanbanId = 0, .listId = 0, .cardId = 300, .name = "c", .checklistItemCount = 1});
    // Its card exists, so it is not an orphan; it has no items and a count of 0, which is the case
    // for purgeChildless().
    KbChecklist empty =
        KbChecklist::make({.id = 401, .kanbanId = 0, .listId = 0, .cardId = 300, .name = "c", .checklistItemCount = 0});
    KbChecklist orphanChecklist =
        KbChecklist::make({.id = 402, .kanbanId = 0, .listId = 0, .cardId = 999, .name = "c", .checklistItemCount = 1});
    for (KbChecklist* c : {&checklist, &empty, &orphanChecklist})
        db.kbChecklistDao().insertOne(*c);
    KbChecklistItem item =
        KbChecklistItem::make({.id = 500, .kanbanId = 0, .listId = 0, .cardId = 300, .checklistId = 400, .name = "i"});
    KbChecklistItem orphanItem =
        KbChecklistItem::make({.id = 501, .kanbanId = 0, .listId = 0, .cardId = 300, .checklistId = 999, .name = "i"});
    // Checklist 402 is still there when this item is inserted. By the time items are purged, 402
    // has gone, so this item goes as well.
    KbChecklistItem itemOfOrphan =
        KbChecklistItem::make({.id = 502, .kanbanId = 0, .listId = 0, .cardId = 999, .checklistId = 402, .name = "i"});
    for (KbChecklistItem* i : {&item, &orphanItem, &itemOfOrphan})
        db.kbChecklistItemDao().insertOne(*i);
    KbComment comment = KbComment::make({.id = 600, .kanbanId = 0, .listId = 0, .cardId = 300, .content = "c"});
    KbComment orphanComment = KbComment::make({.id = 601, .kanbanId = 0, .listId = 0, .cardId = 999, .content = "c"});
    db.kbCommentDao().insertOne(comment);
    db.kbCommentDao().insertOne(orphanComment);
    // A label's owner can be a kanban or a card, so its purge must accept either before calling it
    // an orphan.
    const std::pair<qint64, qint64> labels[] = {
        {20000001, 100}, // kanban's
        {20000002, 300}, // card's
        {20000003, 999}, // orphan
        {5, 999},        // built-in id: kept
    };
    for (auto [id, owner] : labels) {
        KbLabel l = KbLabel::make({.id = id, .ownerId = owner, .type = 0, .name = "n", .color = 0});
        db.kbLabelDao().insertOne(l);
    }

    // Parents are purged before their children, so that rows orphaned by one step are caught by a
    // later one. Purging items before checklists could miss item 502.
    EXPECT_EQ(db.kbListDao().purgeOrphans(), 1);
    EXPECT_EQ(db.kbCardDao().purgeOrphans(), 1);
    EXPECT_EQ(db.kbChecklistDao().purgeOrphans(), 1);
    EXPECT_EQ(db.kbChecklistDao().purgeChildless(), 1);
    // Items 501, whose checklist never existed, and 502, whose checklist has just been purged.
    EXPECT_EQ(db.kbChecklistItemDao().purgeOrphans(), 2);
    EXPECT_EQ(db.kbCommentDao().purgeOrphans(), 1);
    EXPECT_EQ(db.kbLabelDao().purgeOrphans(), 1);

    EXPECT_EQ(idsOf(db.kbListDao().getAllForKanban(100)), (std::set<qint64>{200}));
    EXPECT_TRUE(db.kbCardDao().getOne(302));
    EXPECT_FALSE(db.kbCardDao().getOne(301));
    EXPECT_EQ(idsOf(db.kbChecklistDao().getAllForCard(300)), (std::set<qint64>{400}));
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM KbChecklistItems"), 1);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM KbComments"), 1);
    // The sum gives away which label is left: 5 means only the built-in one, while a surviving
    // 20000003 would make it 20000008.
    EXPECT_EQ(countRows("SELECT SUM(Id) FROM KbLabels WHERE OwnerId = 999"), 5);
    // Unlike deleteManyForChecklist(), the purges leave no trace in Deletions.
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM Deletions"), 0);
    // A second run finds nothing more to remove.
    EXPECT_EQ(db.kbListDao().purgeOrphans(), 0);
}

TEST_F(KbDaoTest, pulledCommentDeletionRemovesOnlyTheComment) {
    // Comment and item share this id on purpose, so only the type in the deletion can decide which
    // table is touched.
    constexpr qint64 id = 1765000000555;
    KbComment comment = KbComment::make({.id = id, .kanbanId = 0, .listId = 0, .cardId = 1, .content = "c"});
    KbChecklistItem item =
        KbChecklistItem::make({.id = id, .kanbanId = 0, .listId = 0, .cardId = 1, .checklistId = 2, .name = "i"});
    db.kbCommentDao().insertOne(comment);
    db.kbChecklistItemDao().insertOne(item);

    // The first element, 14, selects comments. The id is sent as a string and must be parsed back
    // into a number to find the row.
    const auto deletion = Deletion::fromData(nlohmann::ordered_json::parse(R"([14, "1765000000555", 1765000001000])"));
    ASSERT_TRUE(deletion);
    Deletion::process(*deletion);
    EXPECT_FALSE(db.kbCommentDao().getOne(id));
    EXPECT_TRUE(db.kbChecklistItemDao().getOne(id));
    // Applying a pulled deletion must not write a deletion record of its own.
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM Deletions"), 0);
}

TEST_F(KbDaoTest, itemsOfSeveralCardsAtOnce) {
    for (auto [id, card] : {std::pair<qint64, qint64>{1, 10}, {2, 10}, {3, 11}, {4, 12}}) {
        KbChecklistItem item = KbChecklistItem::make(
            {.id = id, .kanbanId = 0, .listId = 0, .cardId = card, .checklistId = 5, .name = "i"});
        db.kbChecklistItemDao().insertOne(item);
    }
    // Card 99 has no items and adds nothing; item 4 on card 12 was not asked for.
    EXPECT_EQ(idsOf(db.kbChecklistItemDao().getAllForCards({10, 11, 99})), (std::set<qint64>{1, 2, 3}));
    EXPECT_EQ(idsOf(db.kbChecklistItemDao().getAllForCard(10)), (std::set<qint64>{1, 2}));
    // An empty list of cards must give an empty result, not an error or every item.
    EXPECT_TRUE(db.kbChecklistItemDao().getAllForCards({}).empty());
    // Enough ids to need several chunks. They run from 1000 to 2199 and match no card until the
    // last is replaced by 12, so a lookup that stopped after the first chunk would miss item 4.
    std::vector<qint64> many(1200);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = qint64(1000 + i);
    many.back() = 12; // found in the last chunk
    EXPECT_EQ(idsOf(db.kbChecklistItemDao().getAllForCards(many)), (std::set<qint64>{4}));
}
