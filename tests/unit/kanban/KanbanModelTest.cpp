/*
 * Exercises KanbanModel against a real database under a fake clock: id generation, the shared
 * model handle, and the copying, moving, checking and deleting of whole record trees. The tree
 * tests build a small tree with the KanbanRecords helpers, call an operation, then read the rows
 * back through the DAOs. Two side channels show what the remaining rows cannot: the list of
 * cancelled alarm ids, and the Deletions table read in insertion order. The clock is advanced
 * before an operation where a test must tell fresh stamps from old ones. Card status 1 means done,
 * whereas item status 0 means done.
 */
#include "core/kanban/KanbanModel.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "support/KanbanRecords.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QTranslator>

#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace orbit;

namespace {

constexpr qint64 kNow = 1765000000000;
// Ahead of every clock reading in the fixture tests, which move on by a few thousand at most, so a
// reminder at this time still lies in the future.
constexpr qint64 kRemind = kNow + 3600000;

class KanbanModelTest : public ::testing::Test, protected test::KanbanRecords {
protected:
    test::TestHome home;
    ScopedFakeClock clock{kNow};
    AppDatabase& db = AppDatabase::instance();
    std::vector<qint64> cancelled;

    void SetUp() override {
        // The callback captures the fixture, so TearDown must clear it; KanbanModel would
        // otherwise keep a dangling pointer after the test.
        KanbanModel::setAlarmCancellerForTest([this](qint64 id) { cancelled.push_back(id); });
    }
    void TearDown() override { KanbanModel::setAlarmCancellerForTest({}); }

    qint64 count(const std::string& sql) { return db.connection().queryInt(sql); }
    // Reads the type of each logged deletion in rowid order, which is the order of insertion, so a
    // test can assert the sequence of deletes as well as their number.
    std::vector<qint64> deletionTypes() {
        std::vector<qint64> types;
        SQLite::Statement stmt(db.connection().database(), "SELECT Type FROM Deletions ORDER BY rowid");
        while (stmt.executeStep())
            types.push_back(stmt.getColumn(0).getInt64());
        return types;
    }
};

// Sorting by id gives the order of creation, because genNewId hands out strictly increasing ids.
// Copied rows can then be matched to the source by index without relying on the DAO's order.
template <class R> std::vector<R> byOrder(std::vector<R> rows) {
    std::sort(rows.begin(), rows.end(), [](const R& a, const R& b) { return a.id < b.id; });
    return rows;
}

} // namespace

// The generator's last id outlives the test, so ids made later in the same process start above
// kFuture.
TEST(KanbanModelIds, genNewIdIsStrictlyIncreasingAndFollowsTheClock) {
    constexpr qint64 kFuture = 4102444800000; // ahead of any id issued by other tests
    ScopedFakeClock clock(kFuture);
    const qint64 a = KanbanModel::genNewId();
    const qint64 b = KanbanModel::genNewId();
    const qint64 c = KanbanModel::genNewId();
    // The clock is ahead of the last id, so the id is the clock value itself. With the clock
    // still, the next two are the last id plus one.
    EXPECT_EQ(a, kFuture);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    clock->advance(1000);
    // kFuture + 1000 is above the last id, kFuture + 2, so the clock takes over again.
    EXPECT_EQ(KanbanModel::genNewId(), kFuture + 1000);
    clock->set(kNow); // a clock set back never makes ids repeat
    // kNow is below the last id, so the result is that id plus one: kFuture + 1000 + 1.
    EXPECT_EQ(KanbanModel::genNewId(), kFuture + 1001);
}

TEST(KanbanModelState, sectionTypeNotifiesAndReleaseStartsAfresh) {
    // fresh() installs a new model and returns its handle; current() yields the same model while
    // that handle is held.
    KanbanModel::Handle model = KanbanModel::fresh();
    EXPECT_EQ(model, KanbanModel::current());
    EXPECT_EQ(model->listType(), KanbanModel::kActive);
    std::vector<int> seen;
    QObject::connect(model.get(), &KanbanModel::listTypeChanged, [&](int type) { seen.push_back(type); });
    model->setListType(KanbanModel::kTemplates);
    model->setListType(KanbanModel::kArchived);
    EXPECT_EQ(seen, (std::vector<int>{3, 2}));
    EXPECT_EQ(model->listType(), 2);

    // QPointer turns null when its object is destroyed. It does so on reset(), which shows that
    // current() keeps no owning reference of its own and that the handles alone hold the model
    // alive.
    QPointer<KanbanModel> released(model.get());
    model.reset();
    EXPECT_TRUE(released.isNull());
    const KanbanModel::Handle fresh = KanbanModel::current();
    EXPECT_EQ(fresh->listType(), 1);
    fresh->setListType(2);
    EXPECT_EQ(seen.size(), 2u); // the released model's observers hear nothing more
}

TEST(KanbanModelText, defaultChecklistNameFollowsTheLanguage) {
    EXPECT_EQ(KanbanModel::defaultChecklistName(), "To-do list");
    const std::pair<const char*, const char*> cases[] = {{":/i18n/orbit_zh_Hans.qm", "待办列表"},
                                                         {":/i18n/orbit_zh_Hant.qm", "待辦清單"}};
    for (const auto& [file, expected] : cases) {
        // Installed for one pass and removed again, so the next language and the later tests do
        // not find this translation still active.
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromUtf8(file))) << file;
        QCoreApplication::installTranslator(&translator);
        EXPECT_EQ(KanbanModel::defaultChecklistName(), QString::fromUtf8(expected));
        QCoreApplication::removeTranslator(&translator);
    }
}

TEST_F(KanbanModelTest, blankTemplateIsAnUnstoredTemplate) {
    // blankTemplate fills in a record without storing it. Its fixed id 1 has no row in the
    // database, which the last check proves.
    const KbKanban blank = KanbanModel::blankTemplate();
    EXPECT_EQ(blank.id, 1);
    EXPECT_EQ(blank.name, " -- ");
    EXPECT_EQ(blank.templateType, 1);
    EXPECT_EQ(blank.status, 1);
    EXPECT_EQ(blank.customOrder, 2147483647);
    EXPECT_FALSE(db.kbKanbanDao().getOne(1));
}

TEST_F(KanbanModelTest, copyCarriesTheTreeAndResetsWhatBelongsToTheSource) {
    KbKanban source = KbKanban::make({.id = newId(), .name = "Sprint", .templateType = 1});
    source.description = "two weeks";
    source.frameColor = 0xFF123456;
    source.boardDrawableName = "board";
    source.startDate = kNow;
    source.endDate = kNow + 1;
    source.remindTime = kRemind;
    source.rrule = "FREQ=DAILY";
    source.eventId = 4;
    source.reminderId = 5;
    source.status = 3;
    source.customOrder = 12;
    db.kbKanbanDao().insertOne(source);
    const KbLabel kanbanLabel = addLabel(source.id, "team");

    KbList todo = KbList::make({.id = newId(), .kanbanId = source.id, .name = "Todo", .headColor = 0xFFAA0000});
    todo.bodyColor = 0xFF00AA00;
    todo.headImageRscName = "img";
    db.kbListDao().insertOne(todo);
    const KbList doing = addList(source.id, "Doing");

    KbCard card = KbCard::make({.id = newId(),
                                .kanbanId = source.id,
                                .listId = todo.id,
                                .name = "Plan",
                                .description = "desc",
                                .frameColor = 0xFF00FF00,
                                .boardColor = 7,
                                .headIconRscName = "icon",
                                .status = 1,
                                .listCount = 2,
                                .listDoneCount = 1,
                                .commentCount = 1,
                                .imageCount = 2,
                                .startDate = kNow,
                                .endDate = kNow + 5,
                                .remindTime = kRemind,
                                .rrule = "r",
                                .eventId = 3,
                                .reminderId = 4,
                                .customOrder = 9,
                                .notificationUUID = "uuid",
                                .costSeconds = 60,
                                .childrenCostSeconds = 120,
                                .alarmId = 77,
                                .doneDate = kNow - 5});
    db.kbCardDao().insertOne(card);
    const KbCard second = addCard(todo, "Second");
    addLabel(card.id, "urgent");
    addComment(card);
    KbChecklist checks = addChecklist(card, "Checks", 2);
    checks.checklistItemDoneCount = 1;
    checks.priority = 2;
    checks.isExpanded = true;
    db.kbChecklistDao().replaceOne(checks);
    KbChecklistItem first = addItem(checks, "first");
    first.setDone(true);
    first.remindTime = kRemind;
    first.alarmId = 78;
    first.eventId = 1;
    first.notificationUUID = "n";
    first.costSeconds = 30;
    first.priority = 1;
    db.kbChecklistItemDao().replaceOne(first);
    addItem(checks, "second");
    addChecklist(card, "Empty", 0);
    // Counted before the copy: 1 kanban, 2 lists, 2 cards, 2 checklists, 2 items, 2 labels and 1
    // comment make 12 rows.
    const qint64 sourceRows = count("SELECT (SELECT COUNT(*) FROM KbKanbans) + (SELECT COUNT(*) FROM KbLists) + "
                                    "(SELECT COUNT(*) FROM KbCards) + (SELECT COUNT(*) FROM KbChecklists) + "
                                    "(SELECT COUNT(*) FROM KbChecklistItems) + (SELECT COUNT(*) FROM KbLabels) + "
                                    "(SELECT COUNT(*) FROM KbComments)");

    // Separates the copy's stamps from the source's, and shows below that an item's doneDate is
    // carried over, not set anew.
    clock->advance(1000);
    const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(source.id, false);

    // The kanban
    EXPECT_EQ(copy.name, "* Sprint");
    EXPECT_EQ(copy.templateType, 0);
    EXPECT_EQ(copy.status, 1);
    EXPECT_EQ(copy.description, "two weeks");
    EXPECT_EQ(copy.frameColor, 0xFF123456);
    EXPECT_EQ(copy.boardDrawableName, "board");
    EXPECT_EQ(copy.customOrder, 12);
    for (qint64 v : {copy.startDate, copy.endDate, copy.remindTime, copy.eventId, copy.reminderId})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(copy.rrule, "");
    EXPECT_EQ(copy.lastModified, kNow + 1000);
    EXPECT_EQ(db.kbKanbanDao().getOne(copy.id), copy);

    // Labels of the kanban
    const auto labels = db.kbLabelDao().getAllForOwner(copy.id);
    ASSERT_EQ(labels.size(), 1u);
    // A label is copied as a new row with its own id and the copy as owner, so editing it leaves
    // the source's label alone.
    EXPECT_NE(labels[0].id, kanbanLabel.id);
    EXPECT_EQ(labels[0].name, "team");
    EXPECT_EQ(labels[0].color, 0xFF112233);

    // Lists, in the source's order
    const auto lists = byOrder(db.kbListDao().getAllForKanban(copy.id));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].name, "Todo");
    EXPECT_EQ(lists[1].name, doing.name);
    EXPECT_EQ(lists[0].status, 0);
    EXPECT_EQ(lists[0].headColor, 0xFFAA0000);
    EXPECT_EQ(lists[0].bodyColor, 0xFF00AA00);
    EXPECT_EQ(lists[0].headImageRscName, "img");
    EXPECT_TRUE(db.kbCardDao().getAllForList(lists[1].id).empty());

    // Cards
    const auto cards = byOrder(db.kbCardDao().getAllForList(lists[0].id));
    ASSERT_EQ(cards.size(), 2u);
    const KbCard& c = cards[0];
    EXPECT_EQ(c.name, "Plan");
    EXPECT_EQ(cards[1].name, second.name);
    EXPECT_EQ(c.kanbanId, copy.id);
    EXPECT_EQ(c.description, "desc");
    EXPECT_EQ(c.frameColor, 0xFF00FF00);
    EXPECT_EQ(c.boardColor, 7);
    EXPECT_EQ(c.headIconRscName, "icon");
    // listCount stays 2 because both checklists are copied, even the empty one. The done count
    // restarts at 0, and so does commentCount, as comments are left behind.
    EXPECT_EQ(c.listCount, 2);
    EXPECT_EQ(c.customOrder, 9);
    // doneDate is carried over although status returns to 0, so a non-zero doneDate does not mean
    // that a copied card is done.
    EXPECT_EQ(c.doneDate, kNow - 5);
    for (qint64 v : {c.status, c.listDoneCount, c.commentCount, c.imageCount, c.startDate, c.endDate, c.remindTime,
                     c.eventId, c.reminderId, c.costSeconds, c.childrenCostSeconds, c.alarmId})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(c.rrule, "");
    EXPECT_EQ(c.notificationUUID, "");
    EXPECT_FALSE(c.hasReminder());
    EXPECT_FALSE(c.hasDuration());
    ASSERT_EQ(db.kbLabelDao().getAllForOwner(c.id).size(), 1u);
    EXPECT_EQ(db.kbLabelDao().getAllForOwner(c.id)[0].name, "urgent");
    EXPECT_TRUE(db.kbCommentDao().getAllForCard(c.id).empty());

    // Checklists and items
    const auto checklists = byOrder(db.kbChecklistDao().getAllForCard(c.id));
    ASSERT_EQ(checklists.size(), 2u);
    EXPECT_EQ(checklists[0].name, "Checks");
    EXPECT_EQ(checklists[0].checklistItemCount, 2);
    EXPECT_EQ(checklists[0].checklistItemDoneCount, 0);
    EXPECT_EQ(checklists[0].priority, 2);
    EXPECT_FALSE(checklists[0].isExpanded);
    EXPECT_EQ(checklists[0].listId, lists[0].id);
    EXPECT_EQ(checklists[1].name, "Empty");
    const auto items = db.kbChecklistItemDao().getAllForChecklist(checklists[0].id);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "first");
    // Item status runs opposite to card status: 0 is done and 1 is open. The source item was done,
    // so 1 here means the copy was reopened.
    EXPECT_EQ(items[0].status, 1);
    EXPECT_EQ(items[0].doneDate, kNow); // kept, as the source's
    EXPECT_EQ(items[0].priority, 1);
    for (qint64 v : {items[0].remindTime, items[0].eventId, items[0].alarmId, items[0].costSeconds})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(items[0].notificationUUID, "");
    EXPECT_EQ(items[0].cardId, c.id);
    EXPECT_EQ(items[0].kanbanId, copy.id);
    EXPECT_EQ(items[1].name, "second");

    // Every source record but the comment was copied; the source is unchanged.
    const qint64 rowsAfter = count("SELECT (SELECT COUNT(*) FROM KbKanbans) + (SELECT COUNT(*) FROM KbLists) + "
                                   "(SELECT COUNT(*) FROM KbCards) + (SELECT COUNT(*) FROM KbChecklists) + "
                                   "(SELECT COUNT(*) FROM KbChecklistItems) + (SELECT COUNT(*) FROM KbLabels) + "
                                   "(SELECT COUNT(*) FROM KbComments)");
    // 12 rows doubled, less the one comment, gives 23.
    EXPECT_EQ(rowsAfter, sourceRows * 2 - 1); // everything but the comment
    // The source keeps its alarm and nothing was cancelled: copying must not touch reminders that
    // are still pending.
    EXPECT_EQ(db.kbCardDao().getOne(card.id)->alarmId, 77);
    EXPECT_EQ(db.kbKanbanDao().getOne(source.id)->name, "Sprint");
    EXPECT_TRUE(cancelled.empty());
}

TEST_F(KanbanModelTest, copyNamesAndTypesByDirection) {
    struct Case {
        qint64 sourceType;
        bool asTemplate;
        const char* name;
        qint64 templateType;
    };
    // A copy made as a kanban gets type 0 and the "* " prefix from either template type. A copy
    // made as a template gets type 2, not 1, and keeps the name.
    const Case cases[] = {{1, false, "* Sprint", 0}, {2, false, "* Sprint", 0}, {0, true, "Sprint", 2}};
    for (const Case& c : cases) {
        const KbKanban source = addKanban("Sprint", c.sourceType);
        const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(source.id, c.asTemplate);
        EXPECT_EQ(copy.name, c.name) << c.sourceType;
        EXPECT_EQ(copy.templateType, c.templateType) << c.sourceType;
    }
}

TEST_F(KanbanModelTest, copyOfAMissingSourceIsAnEmptyBlank) {
    for (bool asTemplate : {false, true}) {
        const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(987654321, asTemplate);
        // A missing source falls back to the blank template's values. Its name " -- " gets the "*
        // " prefix for a kanban, which gives "*  -- " with two spaces in a row.
        EXPECT_EQ(copy.name, asTemplate ? " -- " : "*  -- ");
        EXPECT_EQ(copy.templateType, asTemplate ? 2 : 0);
        // Far above blankTemplate's id 1, so the row was given a generated id.
        EXPECT_GT(copy.id, 10000000);
        EXPECT_EQ(copy.customOrder, 2147483647);
        ASSERT_TRUE(db.kbKanbanDao().getOne(copy.id));
        EXPECT_TRUE(db.kbListDao().getAllForKanban(copy.id).empty());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbKanbans"), 2);
}

TEST_F(KanbanModelTest, moveCarriesTheDetailsToTheNewList) {
    const KbKanban from = addKanban("A", 0);
    const KbKanban to = addKanban("B", 0);
    const KbList source = addList(from.id, "s");
    const KbList sameKanban = addList(from.id, "t");
    const KbList target = addList(to.id, "u");
    KbCard card = addCard(source, "card");
    card.alarmId = 9;
    card.remindTime = kRemind;
    db.kbCardDao().replaceOne(card);
    const KbLabel label = addLabel(card.id, "l");
    const KbComment comment = addComment(card);
    const KbChecklist checklist = addChecklist(card, "c", 1);
    const KbChecklistItem item = addItem(checklist, "i");

    clock->advance(1000);
    // Nothing happens for the card's own list, a missing list or a missing card.
    EXPECT_FALSE(KanbanModel::moveCardTreeToList(card.id, source.id));
    EXPECT_FALSE(KanbanModel::moveCardTreeToList(card.id, 424242));
    EXPECT_FALSE(KanbanModel::moveCardTreeToList(424242, target.id));
    // The clock is already past kNow, so a write by one of the refused moves would show up in this
    // count.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbCards WHERE LastModified > " + std::to_string(kNow)), 0);
    EXPECT_EQ(db.kbCardDao().getOne(card.id), card);

    // First a list in the same kanban, then one in another. The second move is what proves that
    // kanbanId is rewritten along with listId. The clock steps on before each move, so stamps left
    // from the previous one do not pass.
    for (const KbList& list : {sameKanban, target}) {
        clock->advance(1000);
        ASSERT_TRUE(KanbanModel::moveCardTreeToList(card.id, list.id));
        const KbCard moved = *db.kbCardDao().getOne(card.id);
        EXPECT_EQ(moved.kanbanId, list.kanbanId);
        EXPECT_EQ(moved.listId, list.id);
        // The reminder belongs to the card and not to its list, so a move keeps alarm and time and
        // cancels nothing.
        EXPECT_EQ(moved.alarmId, 9);
        EXPECT_EQ(moved.remindTime, kRemind);
        EXPECT_EQ(moved.lastModified, Clock::now());
        // Comment, checklist and item rows repeat the card's kanbanId and listId. A move must
        // rewrite all of them in step, or reads by list or kanban would disagree with the card.
        const KbComment c = *db.kbCommentDao().getOne(comment.id);
        const KbChecklist l = *db.kbChecklistDao().getOne(checklist.id);
        const KbChecklistItem i = *db.kbChecklistItemDao().getOne(item.id);
        EXPECT_EQ(std::make_tuple(c.kanbanId, c.listId, c.lastModified),
                  std::make_tuple(list.kanbanId, list.id, Clock::now()));
        EXPECT_EQ(std::make_tuple(l.kanbanId, l.listId, l.lastModified),
                  std::make_tuple(list.kanbanId, list.id, Clock::now()));
        EXPECT_EQ(std::make_tuple(i.kanbanId, i.listId, i.lastModified),
                  std::make_tuple(list.kanbanId, list.id, Clock::now()));
        EXPECT_EQ(db.kbLabelDao().getOne(label.id), label); // labels follow the card by owner id
    }
    EXPECT_TRUE(cancelled.empty());
}

TEST_F(KanbanModelTest, checkCardBothWays) {
    const KbKanban kanban = addKanban("k", 0);
    const KbList list = addList(kanban.id, "l");
    KbCard card = addCard(list, "card");
    std::vector<KbChecklist> checklists;
    std::vector<KbChecklistItem> items;
    for (int c = 0; c < 2; ++c) {
        checklists.push_back(addChecklist(card, "c", 0)); // stale count: checkCard recounts
        for (int i = 0; i < 3; ++i)
            items.push_back(addItem(checklists.back(), "i"));
    }
    // One open item with a reminder, one done item that still carries a reminder time.
    items[0].remindTime = kRemind;
    items[0].alarmId = 501;
    items[0].eventId = 2;
    items[0].notificationUUID = "x";
    db.kbChecklistItemDao().replaceOne(items[0]);
    // items holds three entries per checklist, so items[0] is in the first and items[4], index 3 +
    // 1, in the second. Each checklist thus has one item with a reminder.
    items[4].setDone(true);
    items[4].remindTime = kRemind;
    items[4].alarmId = 502;
    db.kbChecklistItemDao().replaceOne(items[4]);
    card.remindTime = kRemind;
    card.alarmId = 500;
    card.reminderId = 3;
    card.notificationUUID = "y";
    card.listCount = 2;
    card.listDoneCount = 2;
    db.kbCardDao().replaceOne(card);

    clock->advance(1000);
    // checkCard changes the caller's record in place and stores the same values, which is why card
    // can be compared with its row below.
    KanbanModel::checkCard(card, true);
    // Item reminders are cancelled before the card's own: 501, then 500. 502 is missing because
    // its item was done before the call.
    EXPECT_EQ(cancelled, (std::vector<qint64>{501, 500}));
    EXPECT_EQ(card.status, 1);
    EXPECT_EQ(card.listCount, 2);
    EXPECT_EQ(card.listDoneCount, 2);
    EXPECT_EQ(card.doneDate, kNow + 1000);
    EXPECT_EQ(card.remindTime, 0);
    EXPECT_EQ(card.alarmId, 0);
    EXPECT_EQ(card.reminderId, 0);
    EXPECT_EQ(card.notificationUUID, "");
    EXPECT_EQ(db.kbCardDao().getOne(card.id), card);
    for (const KbChecklist& c : checklists) {
        const KbChecklist stored = *db.kbChecklistDao().getOne(c.id);
        // Both counts are taken from the item rows: the stored count was 0, and three items per
        // checklist make it 3.
        EXPECT_EQ(stored.checklistItemCount, 3);
        EXPECT_EQ(stored.checklistItemDoneCount, 3);
        EXPECT_EQ(stored.lastModified, kNow + 1000);
    }
    for (const KbChecklistItem& i : db.kbChecklistItemDao().getAllForCard(card.id)) {
        EXPECT_EQ(i.status, 0);
        // The item done earlier, at kNow, gets the new date as well.
        EXPECT_EQ(i.doneDate, kNow + 1000);
        EXPECT_EQ(i.alarmId, i.id == items[4].id ? 502 : 0); // an item already done had no pending reminder
        EXPECT_EQ(i.notificationUUID, "");
    }

    cancelled.clear();
    clock->advance(1000);
    KanbanModel::checkCard(card, false);
    // items[4] still carries alarm 502, yet reopening cancels nothing.
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(card.status, 0);
    EXPECT_EQ(card.listCount, 2);
    // Reopening the card reopens its items too, so both checklists drop out of the done count
    // while listCount stays at 2.
    EXPECT_EQ(card.listDoneCount, 0);
    EXPECT_EQ(card.doneDate, 0);
    EXPECT_FALSE(card.isDone());
    EXPECT_EQ(db.kbCardDao().getOne(card.id), card);
    for (const KbChecklist& c : checklists) {
        const KbChecklist stored = *db.kbChecklistDao().getOne(c.id);
        EXPECT_EQ(stored.checklistItemCount, 3);
        EXPECT_EQ(stored.checklistItemDoneCount, 0);
    }
    for (const KbChecklistItem& i : db.kbChecklistItemDao().getAllForCard(card.id)) {
        EXPECT_EQ(i.status, 1);
        EXPECT_EQ(i.doneDate, 0);
    }
}

TEST_F(KanbanModelTest, checkCardWithoutChecklistsOrReminder) {
    const KbList list = addList(addKanban("k", 0).id, "l");
    KbCard card = addCard(list, "card");
    KanbanModel::checkCard(card, true);
    EXPECT_EQ(card.status, 1);
    EXPECT_EQ(card.listCount, 0);
    EXPECT_TRUE(cancelled.empty());
    KanbanModel::checkCard(card, false);
    EXPECT_EQ(card.status, 0);
    EXPECT_EQ(card.doneDate, 0);
    EXPECT_EQ(db.kbCardDao().getOne(card.id)->status, 0);
}

TEST_F(KanbanModelTest, deleteCardTreeWritesSevenRecordsAndCancelsThreeAlarms) {
    const KbList list = addList(addKanban("k", 0).id, "l");
    KbCard card = addCard(list, "card");
    card.alarmId = 600;
    db.kbCardDao().replaceOne(card);
    const KbCard neighbour = addCard(list, "neighbour");
    addLabel(card.id, "a");
    addLabel(card.id, "b");
    addLabel(neighbour.id, "n");
    addComment(card);
    const KbChecklist checklist = addChecklist(card, "c", 2);
    for (qint64 alarm : {601, 602}) {
        KbChecklistItem item = addItem(checklist, "i");
        item.alarmId = alarm;
        db.kbChecklistItemDao().replaceOne(item);
    }

    KanbanModel::deleteCardTree(card);
    // In order: card 11, two labels 15, comment 14, checklist 12 and two items 13, which adds up
    // to seven. The neighbour's label is absent.
    EXPECT_EQ(deletionTypes(), (std::vector<qint64>{11, 15, 15, 14, 12, 13, 13}));
    ASSERT_EQ(cancelled.size(), 3u);
    EXPECT_EQ(cancelled[0], 600);
    // The order between the two items is left open, hence the set; the size check above rules out
    // a repeated cancel.
    EXPECT_EQ(std::set<qint64>(cancelled.begin() + 1, cancelled.end()), (std::set<qint64>{601, 602}));
    EXPECT_FALSE(db.kbCardDao().getOne(card.id));
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbChecklists") + count("SELECT COUNT(*) FROM KbChecklistItems") +
                  count("SELECT COUNT(*) FROM KbComments"),
              0);
    EXPECT_EQ(db.kbLabelDao().getAllForOwner(neighbour.id).size(), 1u);
    EXPECT_TRUE(db.kbCardDao().getOne(neighbour.id));
}

TEST_F(KanbanModelTest, deleteKanbanTreeRemovesEverythingUnderIt) {
    const KbKanban kanban = addKanban("k", 0);
    const KbKanban other = addKanban("other", 0);
    addLabel(kanban.id, "kl");
    const KbList otherList = addList(other.id, "keep");
    addCard(otherList, "keep");
    for (int l = 0; l < 2; ++l) {
        const KbList list = addList(kanban.id, "l");
        KbCard card = addCard(list, "c");
        card.alarmId = 700 + l;
        db.kbCardDao().replaceOne(card);
        addLabel(card.id, "cl");
        addComment(card);
        addItem(addChecklist(card, "c", 1), "i");
    }
    // A card naming a list that is not the kanban's stays for the purge.
    KbCard stray = KbCard::make({.id = newId(), .kanbanId = kanban.id, .listId = 4242, .name = "stray"});
    // The delete reaches cards through the kanban's lists and not by kanbanId, so a row with a
    // foreign listId is not found.
    db.kbCardDao().insertOne(stray);

    KanbanModel::deleteKanbanTree(kanban);
    std::vector<qint64> types = deletionTypes();
    // The kanban is logged first, then its own label; the order among the branches below is left
    // open and checked by count.
    EXPECT_EQ(types.front(), 9);
    EXPECT_EQ(types[1], 15);
    std::multiset<qint64> counted(types.begin(), types.end());
    // Type 15 occurs three times: the kanban's label and one for each card. 1 + 2 + 2 + 2 + 2 + 2
    // + 3 gives the 14 checked next, which leaves no room for other types.
    for (auto [type, n] : {std::pair<qint64, std::size_t>{9, 1}, {10, 2}, {11, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 3}})
        EXPECT_EQ(counted.count(type), n) << type;
    EXPECT_EQ(types.size(), 14u);
    EXPECT_EQ(std::set<qint64>(cancelled.begin(), cancelled.end()), (std::set<qint64>{700, 701}));
    EXPECT_EQ(cancelled.size(), 2u); // records without an alarm (id 0) cancel nothing
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbLists"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbCards"), 2); // the other kanban's and the stray
    EXPECT_TRUE(db.kbCardDao().getOne(stray.id));
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbLabels") + count("SELECT COUNT(*) FROM KbComments") +
                  count("SELECT COUNT(*) FROM KbChecklists") + count("SELECT COUNT(*) FROM KbChecklistItems"),
              0);
}

TEST_F(KanbanModelTest, deleteListTreeKeepsTheRestOfTheKanban) {
    const KbKanban kanban = addKanban("k", 0);
    const KbList gone = addList(kanban.id, "gone");
    const KbList kept = addList(kanban.id, "kept");
    KbCard withAlarm = addCard(gone, "a");
    withAlarm.alarmId = 800;
    db.kbCardDao().replaceOne(withAlarm);
    addCard(gone, "b");
    KbCard keep = addCard(kept, "c");
    keep.alarmId = 801;
    db.kbCardDao().replaceOne(keep);
    KanbanModel::deleteKbListTree(gone);
    // One list, 10, followed by its two cards, 11. No kanban record, 9, may appear.
    EXPECT_EQ(deletionTypes(), (std::vector<qint64>{10, 11, 11}));
    EXPECT_EQ(cancelled, (std::vector<qint64>{800}));
    EXPECT_TRUE(db.kbCardDao().getOne(keep.id));
    EXPECT_TRUE(db.kbKanbanDao().getOne(kanban.id));
}

TEST_F(KanbanModelTest, aFailedTreeOperationLeavesNothingBehind) {
    const KbKanban source = addKanban("Sprint", 1);
    const KbList list = addList(source.id, "l");
    // With a single card the unique index below can be created; a copy of that card then repeats
    // the name and violates it.
    addCard(list, "c");
    // The copy's first card cannot be stored (it takes the source card's name): the kanban and list already
    // copied roll back with it.
    db.connection().exec("CREATE UNIQUE INDEX failCards ON KbCards (Name)");
    const qint64 kanbans = count("SELECT COUNT(*) FROM KbKanbans");
    // The exception must reach the caller, and the rollback has to cover the rows written before
    // the failing one.
    EXPECT_ANY_THROW(KanbanModel::createKanbanTreeBasedOn(source.id, false));
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbKanbans"), kanbans);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KbLists"), 1);
}
