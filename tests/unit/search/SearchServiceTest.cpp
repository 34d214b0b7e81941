/*
 * Exercises text search over plan and kanban records, from the stored rows through the index to
 * ordered, marked hits. The fixture stores a small household under short names, and found() turns
 * hits back into those names so that order and content are compared together. Writes leave notes
 * in orbit_search_pending through triggers, and a catch-up, run by a search, by a direct call or
 * by the background indexer, turns the notes into rows of orbit_search_entries and the full text.
 * The later tests break or delay that path with bulk loads, stepped builds, rollbacks and dropped
 * tables, then compare the result with a build from scratch. After AppDatabase::reset() the tests
 * fetch the database through instance() again instead of using the fixture's reference.
 */
#include "core/search/SearchService.h"

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/ChangeHub.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/records/PlanCategory.h"
#include "core/db/records/PlanTask.h"
#include "core/kanban/KanbanModel.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchIndexBulkLoad.h"
#include "core/search/SearchIndexer.h"
#include "core/search/SearchNoteBatch.h"
#include "support/KanbanRecords.h"
#include "support/StoredRecord.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace orbit;

namespace {

// Where the fake clock starts, in milliseconds. keep() moves it on from here, so the order of the
// records does not depend on the real time.
constexpr qint64 kNow = 1765000000000;

// A small household of records in English, simplified and traditional Chinese. Every record is known by a
// short name, so expectations read as "kind name".
class SearchFixture : public test::KanbanRecords {
protected:
    // Members are built in the order they are declared, so the test home and the fake clock are in
    // place before this class asks for the database.
    test::TestHome home;
    ScopedFakeClock clock{kNow};
    // Bound once, when the fixture is built. A test that resets the database reads through
    // AppDatabase::instance() afterwards and leaves this reference alone.
    AppDatabase& db = AppDatabase::instance();
    // The two maps are inverses as long as a name is used once. Names are looked up by id without
    // the kind, so ids have to be unique across the tables, which is why the records take theirs
    // from newId().
    std::map<qint64, std::string> names;
    std::map<std::string, qint64> ids;

    // The canceller belongs to KanbanModel and not to this object. An empty one lets the tests
    // delete board trees without alarms being involved, and the destructor has to clear it again
    // or it would stay set for later tests in the same process.
    SearchFixture() {
        KanbanModel::setAlarmCancellerForTest([](qint64) {});
    }
    ~SearchFixture() { KanbanModel::setAlarmCancellerForTest({}); }

    // Stores a record and registers it in both maps. Records that bypass this have to be entered
    // in `names` by hand, or found() prints their id instead of a name.
    template <class R> R keep(const std::string& name, R record) {
        // Each record a second newer than the one before, so recency orders them as they were added.
        clock->advance(1000);
        // The record is replaced by what the store hands back, so callers go on with the stored
        // form, and the id registered below is that record's id.
        record = test::stored(record);
        names[record.id] = name;
        ids[name] = record.id;
        return record;
    }

    // Takes the board id from the list, so a card cannot end up with a list and a board that
    // disagree.
    KbCard keepCard(const KbList& list, const std::string& name, const char* title, const char* description = "") {
        KbCard c = KbCard::make({.id = newId(), .kanbanId = list.kanbanId, .listId = list.id, .name = title});
        c.description = QString::fromUtf8(description);
        return keep(name, c);
    }

    // Stores twelve records covering ten tables, parents before children. The texts are picked so
    // that the queries below hit known records: "review", for example, stands in the task's
    // comment and the card's name and nowhere else. A new text here can change the expected
    // results of many cases.
    void addHousehold() {
        Plan studyPlan = Plan::make({.id = newId(), .nextEventDateTime = 0, .title = QStringLiteral("学习计划表")});
        // The tags split the sentence, so the tests can tell whether the index holds the plain
        // text "Read the chapter notes" or the markup.
        studyPlan.description = QStringLiteral("<p>Read the <b>chapter</b> notes</p>");
        const Plan study = keep("study", studyPlan);
        // The same title as the first plan in the other Chinese script. A query in one script must
        // find one plan and not both.
        Plan reviewPlan = Plan::make({.id = newId(), .nextEventDateTime = 0, .title = QStringLiteral("學習計劃表")});
        reviewPlan.description = QStringLiteral("複習第三章");
        keep("revision", reviewPlan);
        PlanTask task = PlanTask::make({.dateTime = kNow, .id = newId(), .planId = study.id});
        task.comment = QStringLiteral("Review vocabulary");
        task.material = QStringLiteral("单词本");
        keep("task", task);
        PlanCategory category;
        category.id = newId();
        category.name = QStringLiteral("Travel");
        keep("travel", category);

        KbKanban board = KbKanban::make({.id = newId(), .name = QStringLiteral("Release board"), .templateType = 0});
        board.description = QStringLiteral("ship it");
        board = keep("board", board);
        const KbList list = keep("backlog", KbList::make({.id = newId(), .kanbanId = board.id, .name = "Backlog"}));
        KbCard card = KbCard::make(
            {.id = newId(), .kanbanId = board.id, .listId = list.id, .name = QStringLiteral("Design review")});
        // Words and signs that have a meaning in a full-text or LIKE query, kept here as ordinary
        // text to be searched for.
        card.description = QStringLiteral("Discuss the \"AND\" operator, NEAR(x) and * wildcards");
        card = keep("card", card);
        const KbChecklist checklist = keep("steps", KbChecklist::make({.id = newId(),
                                                                       .kanbanId = board.id,
                                                                       .listId = list.id,
                                                                       .cardId = card.id,
                                                                       .name = QStringLiteral("Launch steps"),
                                                                       .checklistItemCount = 1}));
        keep("milk", KbChecklistItem::make({.id = newId(),
                                            .kanbanId = board.id,
                                            .listId = list.id,
                                            .cardId = card.id,
                                            .checklistId = checklist.id,
                                            .name = QStringLiteral("Buy 牛奶")}));
        keep("comment", KbComment::make({.id = newId(),
                                         .kanbanId = board.id,
                                         .listId = list.id,
                                         .cardId = card.id,
                                         .content = QStringLiteral("好的，明天见")}));
        // The two labels differ in their owner: a card here, a board in the next one. The owner
        // decides what a label's hit opens and whether the label is still offered once the cards
        // are gone.
        keep("urgent", KbLabel::make({.id = newId(), .ownerId = card.id, .type = 0, .name = "urgent", .color = 0}));
        keep("weekend", KbLabel::make({.id = newId(), .ownerId = board.id, .type = 0, .name = "週末", .color = 0}));
    }

    // Every entry of the index as "kind|id|title|body|owner".
    static std::set<std::string> entrySet() {
        // A set hides a row that occurs twice, so a test that cares about duplicates has to count
        // the rows as well.
        std::set<std::string> rows;
        // Reads the entry table directly, without a search, so notes still waiting are not taken
        // in by looking. The connection is fetched anew, which keeps this usable after a reset.
        auto stmt = AppDatabase::instance().connection().prepare(
            "SELECT kind, rid, title, body, owner FROM orbit_search_entries");
        while (stmt->executeStep())
            rows.insert(stmt->getColumn(0).getString() + "|" + stmt->getColumn(1).getString() + "|" +
                        stmt->getColumn(2).getString() + "|" + stmt->getColumn(3).getString() + "|" +
                        stmt->getColumn(4).getString());
        return rows;
    }

    // The household with every note taken into the index; its entries.
    std::set<std::string> addHouseholdTakenIn() {
        addHousehold();
        // Storing the household only leaves notes. Without this catch-up the entries returned
        // would not yet reflect the records.
        SearchIndex::catchUp(db.connection());
        return entrySet();
    }

    // The entries a build from scratch makes of the records as they are: the next open rebuilds an index
    // with a trigger missing.
    static std::set<std::string> entriesBuiltFromScratch() {
        // One missing trigger is enough for the index to count as unfinished at the next open.
        AppDatabase::instance().connection().exec("DROP TRIGGER orbit_search_KbCards_insert");
        // The reopening happens inside entrySet(), through instance(). Connections taken before
        // this point are not used again, so the tests that call this do so as their last step.
        AppDatabase::reset();
        return entrySet();
    }

    // How many segments of a level the full text merges at once (FTS5's 'automerge'; 4 when never set).
    qint64 fullTextMergeSetting() {
        Connection& conn = AppDatabase::instance().connection();
        return conn.queryInt("SELECT IFNULL((SELECT v FROM orbit_search_config WHERE k = 'automerge'), 4)");
    }

    // "kind name" of every result, in order.
    std::vector<std::string> found(const QString& query) {
        std::vector<std::string> out;
        for (const SearchHit& hit : SearchService::search(query)) {
            // A hit whose id was not registered is printed with its number, such as "list 123". An
            // unexpected record therefore shows up in the comparison instead of being dropped.
            const auto name = names.find(hit.id);
            out.push_back(SearchHit::kindName(hit.kind).toStdString() + " " +
                          (name == names.end() ? std::to_string(hit.id) : name->second));
        }
        return out;
    }

    // For queries that must match one record. A wrong count is reported without stopping the test,
    // because a fatal assertion cannot be used in a function that returns a value; with no hits an
    // empty SearchHit lets the caller's checks fail instead of reading past the end.
    SearchHit only(const QString& query) {
        const std::vector<SearchHit> hits = SearchService::search(query);
        EXPECT_EQ(hits.size(), 1u) << query.toStdString();
        return hits.empty() ? SearchHit{} : hits.front();
    }
};

// One query and its results in order. `name` becomes part of the test's name, so it must be unique
// in the list and consist of letters and digits.
struct QueryCase {
    const char* name;
    const char* query;
    std::vector<std::string> expected;
};

// SearchFixture is joined here with the parameterized test base and further down with the plain
// one, so both kinds of test share the same household.
class SearchQueries : public SearchFixture, public ::testing::TestWithParam<QueryCase> {};

TEST_P(SearchQueries, findWhatHoldsEveryWord) {
    // Stored anew for each case, since every case runs with its own fixture. The whole list is
    // compared, so an extra hit or a different order fails too.
    addHousehold();
    const QueryCase& c = GetParam();
    EXPECT_EQ(found(QString::fromUtf8(c.query)), c.expected) << c.query;
}

// Results are grouped by kind before anything else: "review" gives the task first, although the
// card is newer and matches in its title. Words may be spread over the fields of one record, as in
// "release ship", where the first is in the board's name and the second in its description. The
// query "e" returns no list, because "Backlog" has no such letter, and no checklist item or
// comment for the same reason.
INSTANTIATE_TEST_SUITE_P(
    SearchService, SearchQueries,
    ::testing::Values(
        QueryCase{"englishWord", "review", {"task task", "card card"}},
        QueryCase{"letterCaseIsIgnored", "REVIEW", {"task task", "card card"}},
        QueryCase{"prefix", "vocab", {"task task"}}, QueryCase{"insideAWord", "ackl", {"list backlog"}},
        QueryCase{"everyWordMustBeFound", "release ship", {"kanban board"}},
        QueryCase{"oneWordMissing", "release zebra", {}},
        QueryCase{"descriptionOfAPlanWithoutItsMarkup", "chapter", {"plan study"}},
        QueryCase{"markupItselfIsNoMatch", "<b>", {}}, QueryCase{"insideAChineseRun", "习计划", {"plan study"}},
        QueryCase{"twoSimplifiedCharacters", "计划", {"plan study"}},
        QueryCase{"twoTraditionalCharacters", "計劃", {"plan revision"}},
        QueryCase{"traditionalInADescription", "複習第", {"plan revision"}},
        QueryCase{"oneChineseCharacter", "奶", {"item milk"}}, QueryCase{"chineseComment", "明天", {"comment comment"}},
        QueryCase{"chineseAndEnglishTogether", "Buy 牛奶", {"item milk"}},
        QueryCase{"labelOfACard", "urgent", {"label urgent"}}, QueryCase{"labelOfAKanban", "週末", {"label weekend"}},
        QueryCase{"planCategory", "travel", {"category travel"}}, QueryCase{"quotesAreText", "\"AND\"", {"card card"}},
        QueryCase{"operatorIsText", "AND", {"card card"}}, QueryCase{"nearIsText", "NEAR(x)", {"card card"}},
        QueryCase{"unbalancedQuote", "\"AND", {"card card"}}, QueryCase{"starIsText", "*", {"card card"}},
        QueryCase{"likeWildcardsAreText", "%", {}}, QueryCase{"underscoreIsText", "_", {}},
        QueryCase{"onlySpace", "   ", {}},
        QueryCase{"groupedByKind",
                  "e",
                  {"plan study", "task task", "category travel", "kanban board", "card card", "checklist steps",
                   "label urgent"}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

class SearchServiceTest : public SearchFixture, public ::testing::Test {};

} // namespace

// Checks the target of a hit for each kind of record. A task opens its plan and a list opens its
// board, each with its own id added; checklists, items and comments open their card; a label
// follows its owner.
TEST_F(SearchServiceTest, eachResultSaysWhereItOpens) {
    addHousehold();
    // An empty name means that the id must be 0. A card's hit, for instance, carries its card id
    // and leaves the board and list ids at 0, although the card has both.
    const struct {
        const char* query;
        SearchHit::Opens opens;
        const char* plan;
        const char* task;
        const char* card;
        const char* kanban;
        const char* list;
    } cases[] = {
        {"学习计划表", SearchHit::Opens::plan, "study", "", "", "", ""},
        {"vocabulary", SearchHit::Opens::plan, "study", "task", "", "", ""},
        {"travel", SearchHit::Opens::planDestination, "", "", "", "", ""},
        {"ship", SearchHit::Opens::board, "", "", "", "board", ""},
        {"backlog", SearchHit::Opens::board, "", "", "", "board", "backlog"},
        {"wildcards", SearchHit::Opens::card, "", "", "card", "", ""},
        {"launch", SearchHit::Opens::card, "", "", "card", "", ""},
        {"牛奶", SearchHit::Opens::card, "", "", "card", "", ""},
        {"明天", SearchHit::Opens::card, "", "", "card", "", ""},
        {"urgent", SearchHit::Opens::card, "", "", "card", "", ""},
        {"週末", SearchHit::Opens::board, "", "", "", "board", ""},
    };
    // Turns a name into the stored id and an empty name into 0. A mistyped name throws here
    // instead of being compared as 0.
    const auto id = [this](const char* name) { return *name ? ids.at(name) : 0; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const SearchHit hit = only(QString::fromUtf8(c.query));
        EXPECT_EQ(hit.opens, c.opens);
        EXPECT_EQ(hit.planId, id(c.plan));
        EXPECT_EQ(hit.taskId, id(c.task));
        EXPECT_EQ(hit.cardId, id(c.card));
        EXPECT_EQ(hit.kanbanId, id(c.kanban));
        EXPECT_EQ(hit.listId, id(c.list));
    }
}

// Marks are pairs of start and length, counted in the text that is shown and not in the stored
// one.
TEST_F(SearchServiceTest, resultsShowPlainTextWithTheMatchesMarked) {
    addHousehold();
    // The stored description has tags around the word. In the stripped text "Read the chapter
    // notes" the word starts at position 9 and is 7 long.
    const SearchHit plan = only(QStringLiteral("chapter"));
    EXPECT_EQ(plan.title, QStringLiteral("学习计划表"));
    EXPECT_TRUE(plan.titleMarks.empty());
    EXPECT_FALSE(plan.inTitle);
    EXPECT_EQ(plan.snippet, QStringLiteral("Read the chapter notes"));
    EXPECT_EQ(plan.snippetMarks, (std::vector<TextMark>{{9, 7}}));

    // A comment has no title of its own: it is named by its card.
    const SearchHit comment = only(QStringLiteral("明天"));
    EXPECT_EQ(comment.title, QStringLiteral("Design review"));
    EXPECT_EQ(comment.snippet, QStringLiteral("好的，明天见"));
    EXPECT_EQ(comment.snippetMarks, (std::vector<TextMark>{{3, 2}}));

    // The query is in lower case and the mark covers "Buy" as it is written. The context names the
    // card that the item belongs to.
    const SearchHit item = only(QStringLiteral("buy"));
    EXPECT_EQ(item.title, QStringLiteral("Buy 牛奶"));
    EXPECT_EQ(item.titleMarks, (std::vector<TextMark>{{0, 3}}));
    EXPECT_TRUE(item.inTitle);
    EXPECT_EQ(item.context, QStringLiteral("Design review"));
}

// Four cards alternate between title and body matches, a second apart. The newest of them matches
// in its body and still comes third, so a title match outweighs recency, and recency decides
// within each group.
TEST_F(SearchServiceTest, titleMatchesComeFirstThenTheMostRecent) {
    const KbKanban board = addKanban(QStringLiteral("Board"), 0);
    names[board.id] = "board";
    const KbList list = addList(board.id, QStringLiteral("List"));
    keepCard(list, "titleOlder", "orbit older", "");
    keepCard(list, "bodyOlder", "plain", "about orbit");
    keepCard(list, "titleNewer", "Orbit newer", "");
    keepCard(list, "bodyNewer", "plain too", "orbit again");
    EXPECT_EQ(found(QStringLiteral("orbit")),
              (std::vector<std::string>{"card titleNewer", "card titleOlder", "card bodyNewer", "card bodyOlder"}));
    // The scan for short words orders the same way.
    EXPECT_EQ(found(QStringLiteral("or")),
              (std::vector<std::string>{"card titleNewer", "card titleOlder", "card bodyNewer", "card bodyOlder"}));
}

// The newest entries are read first and a query stops early once enough titles match; a few matches
// behind thousands of newer entries must still come back in the same order, at any limit.
TEST_F(SearchServiceTest, fewMatchesBehindManyNewerEntriesKeepTheirOrder) {
    // The matches are stored first, which puts them behind 2,100 newer cards. A search that
    // stopped after reading some number of recent entries would miss them or lose their order.
    const KbKanban board = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(board.id, QStringLiteral("List"));
    keepCard(list, "titleOlder", "qzx older", "");
    keepCard(list, "bodyOlder", "plain", "about qzx");
    keepCard(list, "titleNewer", "Qzx newer", "");
    keepCard(list, "bodyNewer", "plain too", "qzx again");
    // The fillers share one name, so `ids` keeps only the last of them. That does no harm, as none
    // of them contains the letters searched for.
    for (int i = 0; i < 2100; ++i)
        keep("filler",
             KbCard::make(
                 {.id = newId(), .kanbanId = board.id, .listId = list.id, .name = QStringLiteral("filler %1").arg(i)}));
    const std::vector<std::string> all{"card titleNewer", "card titleOlder", "card bodyNewer", "card bodyOlder"};
    // "qzx" and its two-letter form "qz" are both tried, since short words are searched in another
    // way than longer ones.
    for (const QString& query : {QStringLiteral("qzx"), QStringLiteral("qz")}) {
        EXPECT_EQ(found(query), all) << query.toStdString();
        // A limited search must give the start of the full result. With limit 1 that is the newer
        // title match, even though a body match is more recent.
        for (std::size_t limit = 1; limit <= all.size(); ++limit) {
            std::vector<std::string> first;
            for (const SearchHit& hit : SearchService::search(query, int(limit)))
                first.push_back("card " + names[hit.id]);
            EXPECT_EQ(first, std::vector<std::string>(all.begin(), all.begin() + std::ptrdiff_t(limit)))
                << query.toStdString() << " limit " << limit;
        }
    }
}

// Checks the limit for a longer word and for a two-letter one. A limit of 0 gives nothing, not
// everything, and the default limit leaves room for all 30 cards.
TEST_F(SearchServiceTest, theLimitBoundsEveryKindOfQuery) {
    const KbKanban board = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(board.id, QStringLiteral("List"));
    for (int i = 0; i < 30; ++i)
        addCard(list, QStringLiteral("card number %1").arg(i));
    EXPECT_EQ(SearchService::search(QStringLiteral("number"), 10).size(), 10u);
    EXPECT_EQ(SearchService::search(QStringLiteral("nu"), 10).size(), 10u);
    EXPECT_EQ(SearchService::search(QStringLiteral("number"), 0).size(), 0u);
    EXPECT_EQ(SearchService::search(QStringLiteral("number")).size(), 30u);
}

// Takes one card through a local edit, a rollback, a pull, a copy of its board and a deletion. The
// steps build on each other: each expects the name that the step before left in the database.
TEST_F(SearchServiceTest, theIndexFollowsEveryWrite) {
    addHousehold();
    KbCardDao& cards = db.kbCardDao();

    // A local edit.
    KbCard card = *cards.getOne(ids.at("card"));
    card.name = QStringLiteral("Architecture talk");
    cards.replaceOne(card);
    EXPECT_EQ(found(QStringLiteral("design")), std::vector<std::string>{});
    EXPECT_EQ(found(QStringLiteral("architecture")), std::vector<std::string>{"card card"});

    // A rollback leaves the index as it was.
    {
        // Not committed, so it is undone when the block ends. The search inside runs before that
        // and already sees the new name, although the write is not yet permanent.
        Transaction transaction;
        card.name = QStringLiteral("Never stored");
        cards.replaceOne(card);
        EXPECT_EQ(found(QStringLiteral("never stored")), std::vector<std::string>{"card card"});
    }
    EXPECT_EQ(found(QStringLiteral("never")), std::vector<std::string>{});
    EXPECT_EQ(found(QStringLiteral("architecture")), std::vector<std::string>{"card card"});

    // A pull: a newer version replaces the row, a record new to this device is added, an older one is refused.
    KbCard pulled = card;
    // The local `card` still carries the name that was rolled back, so both versions made from it
    // get a name of their own. Their stamps lie one above and one below the card's, the smallest
    // difference that decides between taking and refusing.
    pulled.name = QStringLiteral("Pulled name");
    pulled.lastModified = card.lastModified + 1;
    ASSERT_TRUE(cards.upsertIfNewer(pulled));
    KbCard stale = card;
    stale.name = QStringLiteral("Stale name");
    stale.lastModified = card.lastModified - 1;
    EXPECT_FALSE(cards.upsertIfNewer(stale));
    KbCard arrived = KbCard::make({.id = newId(), .kanbanId = card.kanbanId, .listId = card.listId, .name = "Arrived"});
    arrived.lastModified = kNow;
    // Registered by hand, because this card does not go through keep().
    names[arrived.id] = "arrived";
    ASSERT_TRUE(cards.upsertIfNewer(arrived));
    EXPECT_EQ(found(QStringLiteral("pulled")), std::vector<std::string>{"card card"});
    EXPECT_EQ(found(QStringLiteral("stale")), std::vector<std::string>{});
    EXPECT_EQ(found(QStringLiteral("architecture")), std::vector<std::string>{});
    EXPECT_EQ(found(QStringLiteral("arrived")), std::vector<std::string>{"card arrived"});

    // A tree copy brings its own records into the index.
    const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(ids.at("board"), false);
    const std::vector<SearchHit> steps = SearchService::search(QStringLiteral("launch steps"));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NE(steps[0].cardId, steps[1].cardId);
    EXPECT_EQ(SearchService::search(QStringLiteral("Release board")).size(), 2u);

    // Deletions take records out, whole trees included.
    KanbanModel::deleteKanbanTree(copy);
    EXPECT_EQ(SearchService::search(QStringLiteral("launch steps")).size(), 1u);
    cards.deleteOne(*cards.getOne(ids.at("card")));
    EXPECT_EQ(found(QStringLiteral("pulled")), std::vector<std::string>{});
    // A search also leaves out records that can no longer be opened, so an empty result would not
    // prove that the entry is gone. The table is counted for that reason.
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM orbit_search_entries WHERE kind = 11 AND rid = " +
                                       std::to_string(ids.at("card"))),
              0);
}

// A tree copy or deletion notes its records itself, with the triggers off on its connection: the notes must be
// those the triggers would have taken, and the triggers must be on again after it, whether it committed or not.
TEST_F(SearchServiceTest, aBatchNotesWhatTheTriggersWould) {
    // Runs the same writes twice, first with the triggers and rolled back, then in a batch and
    // committed, and compares the notes left behind.
    addHousehold();
    Connection& conn = db.connection();
    // Empties the notes of the household, so that those read below come from this test's writes
    // alone.
    SearchIndex::catchUp(conn);
    // A multiset, so a record noted twice makes a difference even when the same records are
    // involved.
    const auto notes = [&conn] {
        std::multiset<std::pair<qint64, qint64>> noted;
        auto stmt = conn.prepare("SELECT kind, rid FROM orbit_search_pending");
        while (stmt->executeStep())
            noted.emplace(stmt->getColumn(0).getInt64(), stmt->getColumn(1).getInt64());
        return noted;
    };
    // Each kind of write to records of several tables, and a write to a table the index does not hold.
    const qint64 addedId = newId();
    // The id of the new list is drawn once, outside. Both runs then insert the same record and
    // their notes can be compared.
    const auto write = [&] {
        KbCard card = *db.kbCardDao().getOne(ids.at("card"));
        card.name = QStringLiteral("Renamed card");
        db.kbCardDao().replaceOne(card);
        KbList added = KbList::make({.id = addedId, .kanbanId = card.kanbanId, .name = "Added"});
        db.kbListDao().insertOne(added);
        db.kbCommentDao().deleteOne(*db.kbCommentDao().getOne(ids.at("comment")));
        db.kbLabelDao().deleteOne(*db.kbLabelDao().getOne(ids.at("urgent")));
    };

    std::multiset<std::pair<qint64, qint64>> byTriggers;
    {
        Transaction transaction(conn);
        write();
        byTriggers = notes();
    } // rolled back
    // One note for each of the four writes: the card replaced, the list added, the comment and the
    // label deleted.
    ASSERT_EQ(byTriggers.size(), 4u);
    {
        Transaction transaction(conn);
        // Declared after the transaction and therefore destroyed before it. When a batch is left
        // without finish(), its clean-up still runs inside the open transaction.
        SearchNoteBatch batch(conn);
        {
            SearchNoteBatch inner(conn); // inside another: the outer one notes the whole
            write();
            inner.finish();
        }
        // Still empty after the inner batch has finished, so neither the triggers nor the inner
        // batch noted the writes; that is left to the outer one.
        EXPECT_EQ(notes(), (std::multiset<std::pair<qint64, qint64>>{})) << "the triggers were on";
        // The notes are written before the commit, so records and notes become permanent together.
        batch.finish();
        transaction.commit();
    }
    EXPECT_EQ(notes(), byTriggers);

    // A batch that fails leaves nothing noted, and the triggers on.
    {
        // Neither finish() nor commit() is called. The notes from the committed batch above must
        // remain as they were, with nothing added for this write.
        Transaction transaction(conn);
        SearchNoteBatch batch(conn);
        KbCard card = *db.kbCardDao().getOne(ids.at("card"));
        card.name = QStringLiteral("Never stored");
        db.kbCardDao().replaceOne(card);
    }
    EXPECT_EQ(notes(), byTriggers);
    // An ordinary write outside a batch. That the search finds it shows that the triggers are
    // working again.
    KbCard card = *db.kbCardDao().getOne(ids.at("card"));
    card.name = QStringLiteral("Architecture talk");
    db.kbCardDao().replaceOne(card);
    EXPECT_EQ(found(QStringLiteral("architecture")), std::vector<std::string>{"card card"});
    EXPECT_EQ(found(QStringLiteral("added")), std::vector<std::string>{"list " + std::to_string(addedId)});
    EXPECT_EQ(found(QStringLiteral("明天")), std::vector<std::string>{});
}

TEST_F(SearchServiceTest, aFileFromBeforeTheIndexIsIndexedWhenItOpens) {
    addHousehold();
    // Removes the full text and its entries while the records stay, so the next open has nothing
    // but the records to build from.
    db.connection().exec("DROP TABLE orbit_search");
    db.connection().exec("DROP TABLE orbit_search_entries");
    AppDatabase::reset();
    EXPECT_EQ(found(QStringLiteral("明天")), std::vector<std::string>{"comment comment"});
    EXPECT_EQ(found(QStringLiteral("review")), (std::vector<std::string>{"task task", "card card"}));
    // The setting is read as 4 when no row exists, so this holds whether a build removes its own
    // value or sets the default again.
    EXPECT_EQ(fullTextMergeSetting(), 4) << "a build's merge setting left behind";
    // The triggers are back too.
    KbCard card = *AppDatabase::instance().kbCardDao().getOne(ids.at("card"));
    card.name = QStringLiteral("Renamed");
    AppDatabase::instance().kbCardDao().replaceOne(card);
    EXPECT_EQ(found(QStringLiteral("renamed")), std::vector<std::string>{"card card"});
}

// The load takes the triggers off while its block runs and builds the index from the records when
// it is destroyed. The results are therefore checked after the closing brace.
TEST_F(SearchServiceTest, aBulkLoadIntoAnEmptyIndexBuildsItWhenItEnds) {
    Connection& conn = db.connection();
    {
        SearchIndexBulkLoad load(conn);
        ASSERT_TRUE(load.active());
        EXPECT_EQ(SearchIndex::triggerCount(conn), 0);
        addHousehold();
        // With the triggers off, storing the household leaves the entries at zero. Building them
        // is the work of the load's destructor.
        EXPECT_EQ(conn.queryInt("SELECT COUNT(*) FROM orbit_search_entries"), 0);
    }
    EXPECT_EQ(SearchIndex::triggerCount(conn), SearchIndex::expectedTriggerCount());
    EXPECT_EQ(fullTextMergeSetting(), 4) << "a build's merge setting left behind";
    EXPECT_EQ(found(QStringLiteral("明天")), std::vector<std::string>{"comment comment"});
    EXPECT_EQ(found(QStringLiteral("review")), (std::vector<std::string>{"task task", "card card"}));
    // Writes are followed again.
    KbCard card = *db.kbCardDao().getOne(ids.at("card"));
    card.name = QStringLiteral("Renamed");
    db.kbCardDao().replaceOne(card);
    EXPECT_EQ(found(QStringLiteral("renamed")), std::vector<std::string>{"card card"});
    EXPECT_EQ(found(QStringLiteral("design")), std::vector<std::string>{});
}

// No catch-up runs before the load is created, so records whose notes may still be waiting are
// enough for the index to count as in use. The load then stays inactive and the triggers go on
// noting writes.
TEST_F(SearchServiceTest, aBulkLoadLeavesAnIndexInUseAlone) {
    addHousehold();
    Connection& conn = db.connection();
    SearchIndexBulkLoad load(conn);
    EXPECT_FALSE(load.active());
    EXPECT_EQ(SearchIndex::triggerCount(conn), SearchIndex::expectedTriggerCount());
    keepCard(*db.kbListDao().getOne(ids.at("backlog")), "late", "Arrived during the load");
    EXPECT_EQ(found(QStringLiteral("during")), std::vector<std::string>{"card late"});
}

// Writes that come while the index is built in steps (a user's edits at the end of a first pull), and catch-ups
// that take them meanwhile, are indexed like the rest: after the build the full text agrees with its entries, and the
// entries with a build from scratch of the records as they are then.
TEST_F(SearchServiceTest, writesBetweenTheStepsOfABuildAreIndexed) {
    // The build has to start with records present; the fillers added below make it long enough for
    // the callback to run more than ten times.
    addHousehold();
    const KbList backlog = *db.kbListDao().getOne(ids.at("backlog"));
    for (int i = 0; i < 12; ++i)
        keepCard(backlog, "filler" + std::to_string(i), "filler card");
    Connection& conn = db.connection();

    int step = 0;
    KbCardDao& cards = db.kbCardDao();
    // The small step size makes the build hand over to the callback often. The callback writes on
    // the same connection, between two steps of the build.
    SearchIndex::buildInSteps(conn, 3, [&] {
        ++step;
        // Each step changes records: a card renamed, one added, every third step one deleted, a comment
        // rewritten; early steps touch records whose entries are not made yet, later ones records whose
        // text is already indexed.
        KbCard renamed = *cards.getOne(ids.at("filler" + std::to_string(step % 12)));
        renamed.name = QStringLiteral("renamed at step %1").arg(step);
        cards.replaceOne(renamed);
        keepCard(backlog, "added" + std::to_string(step), "added at a step");
        // Deletes the card added one step earlier, so step 3 removes added2 and step 6 removes
        // added5. The card added in the current step stays.
        if (step % 3 == 0)
            cards.deleteOne(*cards.getOne(ids.at("added" + std::to_string(step - 1))));
        KbComment comment = *db.kbCommentDao().getOne(ids.at("comment"));
        comment.content = QStringLiteral("comment of step %1").arg(step);
        db.kbCommentDao().replaceOne(comment);
        // A search (or the background) takes the notes between steps, before or after the build reached them.
        if (step % 2 == 0)
            SearchIndex::catchUp(conn);
    });
    ASSERT_GT(step, 10);
    EXPECT_EQ(SearchIndex::triggerCount(conn), SearchIndex::expectedTriggerCount());
    // The table exists while a stepped build is under way. Left behind, it would mark the index as
    // unfinished.
    EXPECT_EQ(conn.queryInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'orbit_search_progress'"), 0);
    // FTS5's own check. With rank 1 it also compares the full text with the content it was built
    // from, and it reports a mismatch as an error, which arrives here as an exception.
    EXPECT_NO_THROW(conn.exec("INSERT INTO orbit_search (orbit_search, rank) VALUES ('integrity-check', 1)"));
    EXPECT_EQ(found(QStringLiteral("comment of step %1").arg(step)), std::vector<std::string>{"comment comment"});
    // Each step adds one card and every third step removes one. After 12 steps, for example, 12
    // were added and 4 removed, which leaves 8.
    EXPECT_EQ(SearchService::search(QStringLiteral("added at a step")).size(), std::size_t(step - step / 3));
    // Has to be read before the rebuild in the next line replaces the entries.
    const std::set<std::string> built = entrySet();
    EXPECT_EQ(entriesBuiltFromScratch(), built);
}

// A write only notes its record; the entries stay as they were until a catch-up, which makes them what a
// build from scratch would make of the records: after inserts, renames, a changed id, deletions, a whole
// tree copied and a write rolled back, taken a few notes at a time.
TEST_F(SearchServiceTest, aCatchUpMakesTheEntriesOfABuildFromScratch) {
    // Starts with no notes waiting, so whatever is pending later comes from the writes below.
    const std::set<std::string> before = addHouseholdTakenIn();
    Connection& conn = db.connection();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(conn.queryInt("SELECT COUNT(*) FROM orbit_search_pending"), 0);

    const KbList backlog = *db.kbListDao().getOne(ids.at("backlog"));
    keepCard(backlog, "late", "Arrived late", "after the rest");
    KbCard card = *db.kbCardDao().getOne(ids.at("card"));
    card.name = QStringLiteral("Architecture talk");
    db.kbCardDao().replaceOne(card);
    card.description = QStringLiteral("rewritten twice");
    db.kbCardDao().replaceOne(card);
    db.kbCommentDao().deleteOne(*db.kbCommentDao().getOne(ids.at("comment")));
    // A changed id concerns two entries: the one under the old id has to go and one under the new
    // id has to appear. Noting just one of them would show in the comparison with a fresh build.
    conn.exec("UPDATE KbLabels SET Id = Id + 1000 WHERE Id = " + std::to_string(ids.at("urgent")));
    // Copied after the card was renamed, so the copy has the new name as well and a search for it
    // finds two cards.
    const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(ids.at("board"), false);
    {
        // Ends without a commit, so the card and the note about it are both undone.
        Transaction undone(conn);
        keepCard(backlog, "undone", "Never committed");
    }
    // Compared through the table and not through a search, which would take the waiting notes in
    // first.
    EXPECT_EQ(entrySet(), before);
    EXPECT_GT(conn.queryInt("SELECT COUNT(*) FROM orbit_search_pending"), 8);

    // The 2 is the size of a portion and not a limit on the whole: the call returns more than 8,
    // and no notes are left after it.
    EXPECT_GT(SearchIndex::catchUp(conn, 2), 8);
    EXPECT_EQ(conn.queryInt("SELECT COUNT(*) FROM orbit_search_pending"), 0);
    EXPECT_NO_THROW(conn.exec("INSERT INTO orbit_search (orbit_search, rank) VALUES ('integrity-check', 1)"));
    const std::set<std::string> caughtUp = entrySet();
    EXPECT_NE(caughtUp, before);
    EXPECT_EQ(found(QStringLiteral("architecture")).size(), 2u) << "the card and its copy";
    EXPECT_EQ(found(QStringLiteral("never committed")), std::vector<std::string>{});
    EXPECT_EQ(entriesBuiltFromScratch(), caughtUp);
}

// The first open by this version of a file whose record triggers wrote the entries themselves replaces
// them; the entries were current and are kept.
TEST_F(SearchServiceTest, triggersOfAnEarlierVersionAreReplacedWhenTheFileOpens) {
    // The entries must be complete before the notes table is dropped, because the open is expected
    // to keep them as they are.
    const std::set<std::string> before = addHouseholdTakenIn();
    // Without the notes table the file looks like one whose triggers wrote the entries directly.
    db.connection().exec("DROP TABLE orbit_search_pending");
    AppDatabase::reset();
    AppDatabase& reopened = AppDatabase::instance();
    EXPECT_EQ(entrySet(), before);
    EXPECT_EQ(SearchIndex::triggerCount(reopened.connection()), SearchIndex::expectedTriggerCount());
    KbCard card = *reopened.kbCardDao().getOne(ids.at("card"));
    card.name = QStringLiteral("Renamed");
    reopened.kbCardDao().replaceOne(card);
    EXPECT_EQ(found(QStringLiteral("renamed")), std::vector<std::string>{"card card"});
}

// While the program runs, the indexer takes each committed write into the index in the background, without
// a search asking for it.
TEST_F(SearchServiceTest, theIndexerTakesWritesInTheBackground) {
    // Stored before the indexer exists. The first settle() clears these notes, so that the write
    // below can be watched alone.
    addHousehold();
    SearchIndexer indexer;
    // Runs the program's event loop by hand until the indexer is idle and no notes wait. The
    // number of turns is bounded, with at least 5 ms for each, so an indexer that does nothing
    // fails the checks after about half a minute or more instead of hanging the test.
    const auto settle = [&] {
        for (int turns = 0;
             turns < 6000 && (indexer.busy() || db.connection().queryInt("SELECT COUNT(*) FROM orbit_search_pending"));
             ++turns) {
            ChangeHub::instance().deliverNow();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
    };
    settle();
    KbCard card = *db.kbCardDao().getOne(ids.at("card"));
    card.name = QStringLiteral("Renamed in the background");
    db.kbCardDao().replaceOne(card);
    // No events have been processed since the write, so its note is still there. This shows that
    // the indexer works later and not within the write itself.
    ASSERT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM orbit_search_pending"), 1);
    settle();
    EXPECT_FALSE(indexer.busy());
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM orbit_search_pending"), 0);
    // Looks into the table, since a search would take in the note itself and hide an indexer that
    // had done nothing.
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM orbit_search_entries WHERE title = 'Renamed in the "
                                       "background'"),
              1);
}

// A program stopped during a bulk load leaves the triggers missing, or a build in steps unfinished, and the
// entries behind the records; the next open builds the index again from the records, without a second entry
// for any.
class SearchIndexLeftUnfinished : public SearchFixture, public ::testing::TestWithParam<const char*> {};

TEST_P(SearchIndexLeftUnfinished, isBuiltAgainWhenTheFileOpens) {
    addHousehold();
    Connection& conn = db.connection();
    const std::string how = GetParam();
    // Leaves the records ahead of the index: one renamed card and one deleted comment. The checks
    // after reopening look for both.
    const auto change = [&] {
        KbCard card = *db.kbCardDao().getOne(ids.at("card"));
        card.name = QStringLiteral("Architecture talk");
        db.kbCardDao().replaceOne(card);
        db.kbCommentDao().deleteOne(*db.kbCommentDao().getOne(ids.at("comment")));
    };
    if (how == "triggersDropped") {
        // With the triggers gone the change leaves no note, so a catch-up could not repair the
        // entries and a new build is needed.
        for (const std::string& sql : SearchIndex::dropAllTriggerStatements())
            conn.exec(sql);
        change();
    } else {
        // Stopped after its second step: the records' triggers are there, but the full text is not yet written.
        int steps = 0;
        // Nothing here catches the exception, so the test relies on buildInSteps to keep it from
        // coming out and to leave the progress table in place, as it would be after a sudden stop.
        SearchIndex::buildInSteps(conn, 2, [&] {
            if (++steps == 2) {
                change();
                throw std::runtime_error("stopped");
            }
        });
        ASSERT_EQ(conn.queryInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'orbit_search_progress'"), 1);
    }

    // Closes the unfinished state. The next line opens the file again, and the rebuild is expected
    // as part of that.
    AppDatabase::reset();
    Connection& reopened = AppDatabase::instance().connection();
    EXPECT_EQ(SearchIndex::triggerCount(reopened), SearchIndex::expectedTriggerCount());
    EXPECT_EQ(reopened.queryInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'orbit_search_progress'"), 0);
    EXPECT_EQ(found(QStringLiteral("design")), std::vector<std::string>{});
    EXPECT_EQ(found(QStringLiteral("architecture")), std::vector<std::string>{"card card"});
    EXPECT_EQ(found(QStringLiteral("明天")), std::vector<std::string>{});
    // The card was called "Design review" and lost the word with its new name, so the task is the
    // one match left.
    EXPECT_EQ(found(QStringLiteral("review")), std::vector<std::string>{"task task"});
    qint64 records = 0;
    // The ten tables whose records are indexed. One entry for each record is expected, and
    // comparing the counts also catches an entry made twice.
    for (const char* table : {"PlanCategories", "Plans", "PlanTasks", "KbKanbans", "KbLists", "KbCards", "KbChecklists",
                              "KbChecklistItems", "KbComments", "KbLabels"})
        records += reopened.queryInt(std::string("SELECT COUNT(*) FROM ") + table);
    EXPECT_EQ(reopened.queryInt("SELECT COUNT(*) FROM orbit_search_entries"), records);
    EXPECT_NO_THROW(reopened.exec("INSERT INTO orbit_search (orbit_search, rank) VALUES ('integrity-check', 1)"));
}

// The test compares its parameter with the first value alone; whatever else is listed here takes
// the path of the stopped build.
INSTANTIATE_TEST_SUITE_P(SearchService, SearchIndexLeftUnfinished,
                         ::testing::Values("triggersDropped", "buildStoppedAfterTwoSteps"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(SearchServiceTest, recordsThatCanNoLongerOpenAreLeftOut) {
    addHousehold();
    // The pull writes children before parents and purges orphans afterwards: an item whose card is gone
    // in between must not be offered.
    db.connection().exec("DELETE FROM KbCards");
    // The item and the first label belong to a deleted card and must be held back by the search.
    // The other label belongs to the board, which still exists, so it is still offered.
    EXPECT_EQ(found(QStringLiteral("牛奶")), std::vector<std::string>{});
    EXPECT_EQ(found(QStringLiteral("urgent")), std::vector<std::string>{});
    EXPECT_EQ(found(QStringLiteral("週末")), std::vector<std::string>{"label weekend"});
}

TEST(SearchText, wordsAreSplitAtSpaceWithoutRepeats) {
    // The second "A" is dropped as a repeat of "a", whatever its case, and the form that came
    // first is kept.
    EXPECT_EQ(SearchService::terms(QStringLiteral("  a\tb  A  c\n")), (QStringList{"a", "b", "c"}));
    // Ten different words are cut down to the greatest number of terms a query may have.
    EXPECT_EQ(SearchService::terms(QStringLiteral("1 2 3 4 5 6 7 8 9 10")).size(), SearchService::kMaxTerms);
    // Quotes inside the text are doubled and the whole is put in quotes, which is how FTS5 writes
    // a string. NEAR and the open bracket then count as text and not as query syntax.
    EXPECT_EQ(SearchService::quoted(QStringLiteral("say \"hi\" NEAR(")), QStringLiteral("\"say \"\"hi\"\" NEAR(\""));
}

TEST(SearchText, excerptsCutAroundTheFirstMatch) {
    const QString text = QString(50, QLatin1Char('a')) + QStringLiteral("XY") + QString(50, QLatin1Char('b'));
    std::vector<TextMark> marks;
    // The limit of 30 covers 10 characters before the match, the 2 of the match and 18 after it;
    // the two ellipses come on top. The mark moves from 50 to 11, because the leading ellipsis
    // takes position 0 and the ten letters take 1 to 10.
    const QString cut = SearchService::excerpt(text, SearchService::marks(text, {QStringLiteral("xy")}), 30, marks);
    EXPECT_EQ(cut, QStringLiteral("…") + QString(10, QLatin1Char('a')) + QStringLiteral("XY") +
                       QString(18, QLatin1Char('b')) + QStringLiteral("…"));
    EXPECT_EQ(marks, (std::vector<TextMark>{{11, 2}}));

    // Overlapping words become one mark; a short text is kept whole.
    EXPECT_EQ(SearchService::marks(QStringLiteral("abcdef"), {QStringLiteral("bcd"), QStringLiteral("cde")}),
              (std::vector<TextMark>{{1, 4}}));
    // Five characters fit into the limit of 30, so nothing is cut and the mark is not moved.
    // `marks` still holds the result of the call above, which has to be replaced and not added to.
    const QString whole = QStringLiteral("short");
    EXPECT_EQ(SearchService::excerpt(whole, {{0, 2}}, 30, marks), whole);
    EXPECT_EQ(marks, (std::vector<TextMark>{{0, 2}}));

    // A cut never halves a character outside the basic plane.
    const QString emoji =
        QString(10, QLatin1Char('a')) + QString::fromUtf8("😀") + QStringLiteral("zz") + QString(40, QLatin1Char('c'));
    // The emoji takes two code units, at 10 and 11, and the match starts at 12. One unit of
    // lead-in would start the cut at 11, in the middle of the pair, so the start moves back to 10
    // and the excerpt holds four units although the limit is 3.
    const QString around = SearchService::excerpt(emoji, SearchService::marks(emoji, {QStringLiteral("zz")}), 3, marks);
    EXPECT_EQ(around, QStringLiteral("…") + QString::fromUtf8("😀") + QStringLiteral("zz…"));
    EXPECT_FALSE(around.mid(1).front().isLowSurrogate()) << around.toStdString();
    // The mark has to allow for both the ellipsis and the two units of the emoji, so it starts at
    // 3 in the excerpt.
    EXPECT_EQ(around.mid(marks.at(0).start, marks.at(0).length), QStringLiteral("zz"));
}
