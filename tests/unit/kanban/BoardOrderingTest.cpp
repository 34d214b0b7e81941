// Manual ordering of cards and lists: where a record lands, which records are written, and moves to
// another list going through the card-tree move.

#include "core/kanban/BoardOrdering.h"

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

using namespace orbit;

namespace {

// The clock stands at kSetUp while a test builds its records and is put to kMoved before the move
// under test. A row whose LastModified equals kMoved was therefore written by the move and not by
// the preparation.
constexpr qint64 kSetUp = 1765000000000;
constexpr qint64 kMoved = kSetUp + 60000;

// The existing orders are those of the neighbours alone, without the record being placed, so
// expected holds one element more. The new record's order stands at the index after clamping.
struct InsertCase {
    const char* name;
    std::vector<qint64> orders;
    int index;
    std::vector<qint64> expected;
};

class OrdersAfterInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(OrdersAfterInsert, placesBetweenNeighboursOrRenumbers) {
    const InsertCase& c = GetParam();
    EXPECT_EQ(BoardOrdering::ordersAfterInsert(c.orders, c.index), c.expected);
}

constexpr qint64 kStep = BoardOrdering::kStep;
// The order expected for a record that lands in an empty list, and for a new card while nothing in
// its list sorts higher. It is written out as a number here, so a change of the default in the
// program makes these tests fail.
constexpr qint64 kDefault = 16777215;

// With room, a single order is new: the midpoint between two neighbours (100 and 200 give 150),
// half of the first at the start (100 gives 50), or the last plus kStep at the end. Without room
// the whole list becomes kStep, 2 * kStep and so on. Between 5 and 6 no whole number is left, half
// of 1 would be 0, and kMaxOrder - 10 plus a step would pass the maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrdersAfterInsert,
    ::testing::Values(
        InsertCase{"alone", {}, 0, {kDefault}}, InsertCase{"between with a gap", {100, 200}, 1, {100, 150, 200}},
        InsertCase{"at the end", {100, 200}, 2, {100, 200, 200 + kStep}},
        InsertCase{"at the start", {100, 200}, 0, {50, 100, 200}},
        InsertCase{"index beyond the end is clamped", {100}, 7, {100, 100 + kStep}},
        InsertCase{"negative index is clamped", {100}, -3, {50, 100}},
        // New records share the default order: no gap, so the list is renumbered.
        InsertCase{"between equal orders", {kDefault, kDefault, kDefault}, 1, {kStep, 2 * kStep, 3 * kStep, 4 * kStep}},
        InsertCase{"between neighbours one apart", {5, 6}, 1, {kStep, 2 * kStep, 3 * kStep}},
        InsertCase{"at the start above order 1", {1, 9}, 0, {kStep, 2 * kStep, 3 * kStep}},
        InsertCase{"at the end past a 32-bit order", {BoardOrdering::kMaxOrder - 10}, 1, {kStep, 2 * kStep}}),
    [](const ::testing::TestParamInfo<InsertCase>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so the spaces of
        // the readable case names are replaced. The names must still differ after that. The cast
        // is needed because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

class BoardOrderingTest : public ::testing::Test, protected test::KanbanRecords {
protected:
    // Members are initialised in this order, so the home and the fixed clock are in place before
    // the database instance is fetched.
    test::TestHome home;
    ScopedFakeClock clock{kSetUp};
    AppDatabase& db = AppDatabase::instance();

    // Reads the ids in the order the watching query delivers them, which is the order the
    // assertions are about. It relies on listen calling back before it returns, since cards is
    // read straight afterwards.
    std::vector<qint64> cardIdsOf(qint64 listId) {
        std::vector<KbCard> cards;
        const auto query = db.kbCardDao().watchForList(listId);
        query->listen([&](const std::vector<KbCard>& rows) { cards = rows; });
        std::vector<qint64> ids;
        for (const KbCard& card : cards)
            ids.push_back(card.id);
        return ids;
    }
    std::vector<qint64> listIdsOf(qint64 kanbanId) {
        std::vector<KbList> lists;
        const auto query = db.kbListDao().watchForKanban(kanbanId);
        query->listen([&](const std::vector<KbList>& rows) { lists = rows; });
        std::vector<qint64> ids;
        for (const KbList& list : lists)
            ids.push_back(list.id);
        return ids;
    }
    // The cards written (stamped) by the move.
    std::vector<qint64> stampedCards() {
        // The stamp is compared exactly, so the clock must stand at kMoved during the move. Rows
        // of every list count, and they come sorted by id, not by their place on the board.
        std::vector<qint64> ids;
        SQLite::Statement stmt(db.connection().database(), "SELECT Id FROM KbCards WHERE LastModified = " +
                                                               std::to_string(kMoved) + " ORDER BY Id");
        while (stmt.executeStep())
            ids.push_back(stmt.getColumn(0).getInt64());
        return ids;
    }
};

TEST_F(BoardOrderingTest, cardsWithinAListLandWhereDroppedAndOnlyChangedOrdersAreWritten) {
    const KbKanban kanban = addKanban("Board", 0);
    const KbList list = addList(kanban.id, "To do");
    const KbCard a = addCard(list, "a");
    const KbCard b = addCard(list, "b");
    const KbCard c = addCard(list, "c");
    const KbCard d = addCard(list, "d");
    clock->set(kMoved);

    // All share the default order: the first move renumbers the list. The first card keeps its place
    // and its new order is written all the same, as its old one no longer sorts it first.
    ASSERT_TRUE(BoardOrdering::moveCard(d.id, list.id, 1));
    // The index counts places with the moved card taken out: d goes to place 1 of a, b, c. The
    // renumbering then gives a, d, b, c one to four times kStep.
    EXPECT_EQ(cardIdsOf(list.id), (std::vector<qint64>{a.id, d.id, b.id, c.id}));
    EXPECT_EQ(stampedCards(), (std::vector<qint64>{a.id, b.id, c.id, d.id}));

    // Now there are gaps: the next move writes the moved card alone.
    clock->set(kMoved + 1);
    // Without a the list is d, b, c at 2, 3 and 4 times kStep. Place 2 lies between b and c, where
    // the midpoint is free, so neither neighbour needs a new order.
    ASSERT_TRUE(BoardOrdering::moveCard(a.id, list.id, 2));
    EXPECT_EQ(cardIdsOf(list.id), (std::vector<qint64>{d.id, b.id, a.id, c.id}));
    clock->set(kMoved);
    // The separate stamp of this second move tells its writes from those of the first: a carries
    // the new one, b still the old one.
    EXPECT_EQ(db.kbCardDao().getOne(a.id)->lastModified, kMoved + 1);
    EXPECT_EQ(db.kbCardDao().getOne(b.id)->lastModified, kMoved);

    // Dropping a card where it already is writes nothing.
    clock->set(kMoved + 2);
    EXPECT_FALSE(BoardOrdering::moveCard(b.id, list.id, 1));
    EXPECT_EQ(db.kbCardDao().getOne(b.id)->lastModified, kMoved);
}

TEST_F(BoardOrderingTest, cardToAnotherListMovesItsTreeAndTakesTheDropPlace) {
    const KbKanban kanban = addKanban("Board", 0);
    const KbList from = addList(kanban.id, "From");
    const KbList to = addList(kanban.id, "To");
    const KbCard moved = addCard(from, "moved");
    const KbCard x = addCard(to, "x");
    const KbCard y = addCard(to, "y");
    const KbChecklist checklist = addChecklist(moved, "steps", 0);
    const KbComment comment = addComment(moved);

    // x and y share the default order, and there is room below it, so the card can go first
    // without a renumbering.
    ASSERT_TRUE(BoardOrdering::moveCard(moved.id, to.id, 0));
    EXPECT_EQ(cardIdsOf(from.id), std::vector<qint64>{});
    EXPECT_EQ(cardIdsOf(to.id), (std::vector<qint64>{moved.id, x.id, y.id}));
    // Checklists and comments store the list id themselves. If the move changed the card alone,
    // they would still point to the old list.
    EXPECT_EQ(db.kbChecklistDao().getOne(checklist.id)->listId, to.id);
    EXPECT_EQ(db.kbCommentDao().getOne(comment.id)->listId, to.id);
}

TEST_F(BoardOrderingTest, cardToAnotherKanbansListFollowsThatKanban) {
    const KbKanban first = addKanban("First", 0);
    const KbKanban second = addKanban("Second", 0);
    const KbList from = addList(first.id, "From");
    const KbList to = addList(second.id, "To");
    const KbCard card = addCard(from, "card");
    // The target list is empty, so index 5 is clamped to 0. The card holds its kanban id beside
    // its list id, and both have to change.
    ASSERT_TRUE(BoardOrdering::moveCard(card.id, to.id, 5));
    const KbCard stored = *db.kbCardDao().getOne(card.id);
    EXPECT_EQ(stored.listId, to.id);
    EXPECT_EQ(stored.kanbanId, second.id);
}

TEST_F(BoardOrderingTest, missingCardOrListChangesNothing) {
    const KbKanban kanban = addKanban("Board", 0);
    const KbList list = addList(kanban.id, "List");
    const KbCard card = addCard(list, "card");
    // Any card written from here on would bear the stamp that stampedCards looks for, so its empty
    // result shows that the refused moves touched no card.
    clock->set(kMoved);
    EXPECT_FALSE(BoardOrdering::moveCard(card.id + 1000, list.id, 0));
    EXPECT_FALSE(BoardOrdering::moveCard(card.id, list.id + 1000, 0));
    EXPECT_FALSE(BoardOrdering::moveList(list.id + 1000, 0));
    EXPECT_EQ(stampedCards(), std::vector<qint64>{});
    EXPECT_EQ(db.kbCardDao().getOne(card.id)->listId, list.id);
}

TEST_F(BoardOrderingTest, listsMoveAlongTheBoard) {
    const KbKanban kanban = addKanban("Board", 0);
    const KbKanban other = addKanban("Other", 0);
    const KbList a = addList(kanban.id, "a");
    const KbList b = addList(kanban.id, "b");
    const KbList c = addList(kanban.id, "c");
    const KbList elsewhere = addList(other.id, "elsewhere");
    ASSERT_TRUE(BoardOrdering::moveList(c.id, 0));
    EXPECT_EQ(listIdsOf(kanban.id), (std::vector<qint64>{c.id, a.id, b.id}));
    // The index again leaves out the moved list: place 2 of a, b is the end. The same call
    // repeated finds c already there and reports no change.
    ASSERT_TRUE(BoardOrdering::moveList(c.id, 2));
    EXPECT_EQ(listIdsOf(kanban.id), (std::vector<qint64>{a.id, b.id, c.id}));
    EXPECT_FALSE(BoardOrdering::moveList(c.id, 2));
    // Another kanban's lists keep their orders.
    EXPECT_EQ(db.kbListDao().getOne(elsewhere.id)->customOrder, elsewhere.customOrder);
}

TEST_F(BoardOrderingTest, aNewCardGoesBehindCardsMovedToTheEnd) {
    const KbKanban kanban = addKanban("Board", 0);
    const KbList list = addList(kanban.id, "List");
    EXPECT_EQ(BoardOrdering::orderForNewCard(list.id), kDefault);
    const KbCard a = addCard(list, "a");
    addCard(list, "b");
    // Cards with equal orders fall back to their ids, so another default order is enough to put a
    // new card last here.
    EXPECT_EQ(BoardOrdering::orderForNewCard(list.id), kDefault);
    ASSERT_TRUE(BoardOrdering::moveCard(a.id, list.id, 1)); // a now sorts after b, above the default
    // With the default order the new card would sort before a, so createCard has to take the
    // orders already in the list into account.
    const KbCard made = KanbanModel::createCard(list);
    EXPECT_EQ(cardIdsOf(list.id).back(), made.id);
}

} // namespace
