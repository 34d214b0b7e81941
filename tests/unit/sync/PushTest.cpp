/*
 * Runs the push half of a sync against a scripted server and checks the JSON documents that server
 * received. Rows are inserted into the local database under a controlled clock, so their stamps
 * decide what is pushed and in which order. The pull and push callbacks build the server's
 * answers; a test that needs special answers sets them before it calls syncDataBlocking.
 * Afterwards the tests read the return code, the recorded requests, the stored sync points and the
 * remaining deletions. Parameterised suites repeat one scenario for the size limit, for
 * differently shaped answers and for failing ones.
 */
#include "unit/sync/SyncFixture.h"

#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/sync/DataPusher.h"
#include "core/sync/PushPostData.h"
#include "core/sync/SyncHelper.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>

using namespace orbit;
using namespace orbit::test;

namespace {

KbCard card(qint64 id) {
    KbCard c;
    c.id = id;
    c.name = QStringLiteral("card %1").arg(id);
    return c;
}

// The content is plain ASCII that JSON does not escape, so contentLength characters here add
// exactly contentLength characters to the request. The size tests depend on that.
KbComment comment(qint64 id, int contentLength) {
    KbComment c;
    c.id = id;
    c.cardId = 1;
    c.content = QString(contentLength, QLatin1Char('x'));
    return c;
}

} // namespace

// Adds nothing to the fixture, but gives these tests their own suite name and serves as the base
// of the parameterised suites below. GoogleTest builds a fresh object for each test, so callbacks
// set in one test do not reach the next.
class PushTest : public SyncFixture {};

TEST_F(PushTest, NoChangesSendsOneAllDoneDocumentAndStoresTheAnswersPoints) {
    pull = [](const JsonValue&) { return ScriptedServer::answer(pullAllDone(100)); };
    // The echo returns the request's entries with the point 500, far enough from the pulled points
    // (100 and up) to tell below which of the two was stored.
    push = [](const JsonValue& body) { return ScriptedServer::answer(pushEcho(body, 500)); };
    std::vector<double> pushProgress;
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking({}, [&](double v) { pushProgress.push_back(v); }), 0);

    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 1u);
    JsonValue expected = JsonValue::array();
    // The pull answer numbers the tables upwards from 100 in tableNames() order, so the first
    // entry must carry 100, the second 101, and so on. A point attached to the wrong table would
    // show up here.
    qint64 point = 100;
    for (const char* table : SyncPoints::tableNames())
        expected.push_back(
            JsonValue{{"Table", table}, {"SyncPoint", point++}, {"Done", 1}, {"Data", JsonValue::array()}});
    // Comparing the dumped text rather than the values makes the order of the tables and of the
    // members part of the check.
    EXPECT_EQ(pushes[0].json().dump(), expected.dump()); // member order included
    // The stored values reach the server unchanged and cannot add parameters.
    EXPECT_EQ(pushes[0].params.size(), 2u);
    // The plus sign and, in the token, the ampersand and equals sign have a meaning of their own
    // in encoded parameters. They come back intact only if the client escapes them.
    EXPECT_EQ(pushes[0].params.find("uid")->second, "u+1");
    EXPECT_EQ(pushes[0].params.find("token")->second, "tok&en=1");

    const SyncPoints stored = *SyncPoints::loadSyncPoints();
    for (const char* table : SyncPoints::tableNames())
        EXPECT_EQ(stored.get(QString::fromLatin1(table)), 500) << table;
    // A run with nothing to push still sends one request, and so reports progress once, at its
    // end.
    EXPECT_EQ(pushProgress, std::vector<double>{1.0});
    EXPECT_TRUE(home.logText().contains(QStringLiteral("DataPusher2 : pushChanges() - no changed data.")));
}

TEST_F(PushTest, FiveHundredAndOneCardsGoInOneRequestInChangeOrder) {
    for (qint64 id = 1; id <= 501; ++id) {
        // 7919 shares no factor with 1000, so the 501 ids are all different. The first three are
        // 100000919, 100000838 and 100000757.
        KbCard c = card(100000000 + (id * 7919) % 1000); // ids out of insertion order
        if (id % 2)
            clock->advance(1); // pairs share a stamp: the order falls back to Id
        // Rows 1 and 2 share a stamp, rows 3 and 4 the next one, and row 501 has its own. In the
        // first pair 100000838 must go out before 100000919, the reverse of the order of
        // insertion.
        AppDatabase::instance().kbCardDao().insertOne(c);
    }
    push = [](const JsonValue& body) { return ScriptedServer::answer(pushEcho(body, 777)); };
    std::vector<double> progress;
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking({}, [&](double v) { progress.push_back(v); }), 0);

    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 1u);
    const JsonValue doc = pushes[0].json();
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc[0]["Table"], "KbCard");
    EXPECT_EQ(doc[0]["Done"], 1);
    ASSERT_EQ(doc[0]["Data"].size(), 501u);
    // The limit of 1000 exceeds the 501 rows, so one page holds them all, in the DAO's own change
    // order. The request has to match it row by row.
    const auto rows = AppDatabase::instance().kbCardDao().getChangedPage(1000, nullptr, 0);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(doc[0]["Data"][i], rows[i].toData()) << i;
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("KbCard")), 777);
    // The request held only a KbCard entry, so the echoed answer has no point for Plan and the
    // stored one stays as it was.
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("Plan")), 0);
    EXPECT_EQ(progress, std::vector<double>{1.0});
}

TEST_F(PushTest, PlansArePagedByTwoHundredWithoutLosingOrRepeatingOne) {
    // With pages of 200, 401 rows need two full pages and a third with a single row.
    for (qint64 id = 1; id <= 401; ++id) {
        Plan p;
        p.id = 200000000 + id;
        p.title = QStringLiteral("plan %1").arg(id);
        // Rows 399, 400 and 401 share a stamp, and the second page ends after row 400, in the
        // middle of that group. Continuing by stamp alone would skip row 401 or send 399 and 400
        // again, so the page position must include the Id as well.
        if (id % 3 == 0)
            clock->advance(1);
        AppDatabase::instance().planDao().insertOne(p);
    }
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 1u);
    const JsonValue doc = pushes[0].json();
    const JsonValue& data = doc[0]["Data"];
    ASSERT_EQ(data.size(), 401u);
    std::set<qint64> ids;
    for (const JsonValue& array : data)
        ids.insert(array[0].get<qint64>());
    // The array count above rules out missing rows only if none is repeated; the set drops
    // duplicates, so 401 in both proves each plan went out once.
    EXPECT_EQ(ids.size(), 401u);
    EXPECT_EQ(doc[0]["Done"], 1);
}

TEST_F(PushTest, DeletionsArePushedFirstAndClearedAfterASuccessfulRun) {
    KbCard c = card(300000001);
    AppDatabase::instance().kbCardDao().insertOne(c);
    clock->advance(5);
    AppDatabase::instance().kbCardDao().deleteOne(c);
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 1u);
    const JsonValue doc = pushes[0].json();
    // The card was created and deleted between two runs, so no row of it is left to send. The
    // deletion is the whole document.
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc[0]["Table"], "Deletion");
    // The deleted row's id travels as text, while the stamp is a number that includes the 5 the
    // clock advanced before the delete.
    EXPECT_EQ(doc[0]["Data"], JsonValue::array({JsonValue::array({11, "300000001", kStart + 1005})}));
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 0);
}

// Points and stamps as real runs leave them, milliseconds near today's time. The pull of a run moves the
// points past edits made since the last run (another device pushed a moment ago); those edits must still
// go out, so the push selects from the points stored before the run, and not from before them.
TEST_F(PushTest, ChangesAreSelectedFromThePointsStoredBeforeTheRunNotThePulledOnes) {
    constexpr qint64 kMinute = 60000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 lastRun = now - 10 * kMinute;
    SyncPoints before;
    for (const char* table : SyncPoints::tableNames())
        before.setSyncPoint(QString::fromLatin1(table), lastRun);
    // Has to be stored before the run starts, because the push takes its lower bounds from these
    // points.
    before.store();
    auto& plans = AppDatabase::instance().planDao();
    // insertOne stamps a row with the clock's time, so moving the clock places each edit on the
    // timeline. This plan lies a minute before the stored point and must not be sent again.
    clock->set(lastRun - kMinute);
    Plan pushedLastTime;
    pushedLastTime.id = 1765000000001;
    pushedLastTime.title = QStringLiteral("pushed by the last run");
    plans.insertOne(pushedLastTime);
    // Nine minutes before now: after the stored point, yet before the pulled one.
    clock->set(lastRun + kMinute);
    Plan edited;
    edited.id = 1765000000002;
    edited.title = QStringLiteral("edited since");
    plans.insertOne(edited);
    clock->set(now - 2 * kMinute);
    KbCard recent = card(1765000000003);
    AppDatabase::instance().kbCardDao().insertOne(recent);
    clock->set(now);
    // Thirty seconds before now, later than all three edits. A push that selected from this point
    // would find nothing to send.
    const qint64 pulledPoint = now - 30000;
    pull = [&](const JsonValue&) { return ScriptedServer::answer(pullAllDone(pulledPoint, 0, 0)); };
    push = [](const JsonValue& body) { return ScriptedServer::answer(pushEcho(body, 0)); };

    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 1u);
    const JsonValue doc = pushes[0].json();
    ASSERT_EQ(doc.size(), 2u);
    // Exactly one plan may appear: two would mean that the selection reached back before the
    // stored point.
    EXPECT_EQ(doc[0]["Table"], "Plan");
    ASSERT_EQ(doc[0]["Data"].size(), 1u);
    EXPECT_EQ(doc[0]["Data"][0][0], edited.id);
    EXPECT_EQ(doc[1]["Table"], "KbCard");
    ASSERT_EQ(doc[1]["Data"].size(), 1u);
    EXPECT_EQ(doc[1]["Data"][0][0], 1765000000003);
    // The document itself carries the run's current (pulled) points.
    EXPECT_EQ(doc[0]["SyncPoint"], pulledPoint);
    EXPECT_EQ(doc[1]["SyncPoint"], pulledPoint);
}

// Two comments: the second one's array brings the estimated document size to `total`.
struct SizeCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    qint64 total;
    // The expected number of comments in each request, in sending order; the length of the list is
    // also the expected number of requests.
    std::vector<std::size_t> recordsPerRequest;
};

class PushSizeTest : public PushTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PushSizeTest, DocumentIsSentBeforeARecordThatWouldReachTwoMillionCharacters) {
    const SizeCase& c = GetParam();
    // The pulled points are all 0, like those of the default SyncPoints given to `fresh` below.
    // Points with more digits would lengthen the real document and make the computed base wrong.
    pull = [](const JsonValue&) { return ScriptedServer::answer(pullAllDone(0, 0, 0)); };
    PushPostData fresh;
    fresh.setTableSyncPoints(SyncPoints());
    // The estimated size of a document that has its table entries but no records yet.
    const qint64 base = fresh.computeBytes();
    KbComment first = comment(400000001, 100);
    AppDatabase::instance().kbCommentDao().insertOne(first); // stamped: its size is final now
    const qint64 firstSize = plainLength(first.toData());
    clock->advance(1);
    KbComment second = comment(400000002, 0);
    // The stamp is part of the record's text, so it is set before measuring. The clock does not
    // move before insertOne, which therefore stamps the same time and leaves the length alone.
    second.lastModified = Clock::now();
    // The record is measured with empty content, then filled with just enough characters to bring
    // the estimate to the case's total, one character of content for one of text.
    second.content = QString(int(c.total - base - firstSize - plainLength(second.toData())), QLatin1Char('x'));
    AppDatabase::instance().kbCommentDao().insertOne(second);
    // Checks the setup itself: if the insert had changed the record's length, the boundary cases
    // would no longer sit on the boundary.
    ASSERT_EQ(base + firstSize + plainLength(second.toData()), c.total);

    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), c.recordsPerRequest.size());
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        // A request sent in the middle of the comments still carries the later tables' entries.
        const JsonValue doc = pushes[i].json();
        ASSERT_EQ(doc[0]["Table"], "KbComment");
        EXPECT_EQ(doc[0]["Data"].size(), c.recordsPerRequest[i]) << i;
        // Done is 0 while more comments follow and 1 in the request that holds the last of them.
        // For the case "Exactly" that gives 0, then 1.
        EXPECT_EQ(doc[0]["Done"], i + 1 == pushes.size() ? 1 : 0) << i;
    }
    // The tables after the comments have nothing to push: gone from the last request, whether or not an
    // earlier one was still travelling when the push came to them.
    EXPECT_EQ(pushes.back().json().size(), 1u);
}

// The first two cases differ by one character: at 1,999,999 both comments share a request, at
// 2,000,000 the second has to wait for the next. In the last case the second comment is over the
// limit by itself and cannot be split, so it is sent alone.
INSTANTIATE_TEST_SUITE_P(Boundary, PushSizeTest,
                         ::testing::Values(SizeCase{"JustBelow", 1999999, {2}}, SizeCase{"Exactly", 2000000, {1, 1}},
                                           SizeCase{"OneLargeRecordGoesAlone", 2600000, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushTest, RecordsReadWhileARequestTravelsFillTheNextRequestsAsIfEachWaited) {
    // Five comments of about 900,000 characters: two fit in a request, so the requests hold 2, 2 and 1,
    // and the slow answers make the push read on while each request travels.
    std::vector<qint64> ids;
    for (qint64 id = 600000001; id <= 600000005; ++id) {
        clock->advance(1);
        KbComment c = comment(id, 900000);
        AppDatabase::instance().kbCommentDao().insertOne(c);
        ids.push_back(id);
    }
    // Two comments make about 1.8 million characters and a third would make 2.7 million, which is
    // why a request closes after two.
    push = [](const JsonValue& body) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ScriptedServer::answer(pushEcho(body, 321));
    };
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);

    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 3u);
    std::vector<qint64> sent;
    const std::vector<std::size_t> perRequest{2, 2, 1};
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        const JsonValue doc = pushes[i].json();
        ASSERT_EQ(doc[0]["Table"], "KbComment");
        EXPECT_EQ(doc[0]["Data"].size(), perRequest[i]) << i;
        EXPECT_EQ(doc[0]["Done"], i == 2 ? 1 : 0) << i;
        EXPECT_LT(pushes[i].body.size(), 2000000u) << i;
        for (const JsonValue& array : doc[0]["Data"])
            sent.push_back(array[0].get<qint64>());
    }
    // Comparing the whole sequence across the requests catches a record that is lost, repeated or
    // out of order when one request hands over to the next.
    EXPECT_EQ(sent, ids);
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("KbComment")), 321);
}

// Records go out as text spliced into the entries the previous answer gave: whatever the order of an
// entry's members, and whether the answer gave it a `Data` or not, every request must be one valid JSON
// document whose records are exactly the rows, with text that needs escaping intact.
struct AnswerShapeCase {
    const char* name;
    // Applied by the scripted server to its answer; the next request is built from the entries
    // that come out.
    std::function<JsonValue(const JsonValue&)> reshape; // of each echoed entry
    // The member names expected in the second request's entry, in order.
    std::vector<std::string> secondRequestMembers;
};

class PushAnswerShapeTest : public PushTest, public ::testing::WithParamInterface<AnswerShapeCase> {};

TEST_P(PushAnswerShapeTest, RequestsAfterAnAnswerCarryItsEntriesWithTheRecordsInTheirData) {
    const AnswerShapeCase& c = GetParam();
    // Besides characters that JSON must escape, the text holds brackets and a "Data" member of its
    // own. Code that looked for the place to insert records by searching the text could stop
    // inside this string.
    const QString awkward =
        QStringLiteral("\"quoted\" back\\slash\nline ],[ {\"Data\":[]} \u00e9 \U0001F600 ") + QChar(0x01);
    clock->advance(1);
    KbCard cardRow = card(100000001);
    cardRow.name = awkward;
    AppDatabase::instance().kbCardDao().insertOne(cardRow);
    std::vector<qint64> commentIds;
    for (qint64 id = 600000011; id <= 600000013; ++id) { // 900,000 characters each: two fit in a request
        clock->advance(1);
        // Within this loop `c` is the comment and hides the test case; the push callback below
        // captures the case again.
        KbComment c = comment(id, 900000);
        c.content = awkward + c.content;
        AppDatabase::instance().kbCommentDao().insertOne(c);
        commentIds.push_back(id);
    }
    // The expected records are read back from the database after the inserts, so they include the
    // stamps given there.
    std::map<qint64, JsonValue> rows;
    for (const KbCard& row : AppDatabase::instance().kbCardDao().getChangedPage(10, nullptr, 0))
        rows[row.id] = row.toData();
    for (const KbComment& row : AppDatabase::instance().kbCommentDao().getChangedPage(10, nullptr, 0))
        rows[row.id] = row.toData();
    ASSERT_EQ(rows.size(), 4u);
    push = [&c](const JsonValue& body) {
        JsonValue answer = JsonValue::array();
        for (const JsonValue& entry : pushEcho(body, 55))
            answer.push_back(c.reshape(entry));
        return ScriptedServer::answer(answer);
    };
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);

    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 2u);
    std::vector<qint64> sent;
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        const JsonValue doc = pushes[i].json(); // throws on invalid text
        for (const JsonValue& entry : doc)
            for (const JsonValue& array : entry.at("Data")) {
                const qint64 id = array.at(0).get<qint64>();
                // An id that matches no row makes rows[id] create a null value, so the comparison
                // fails instead of passing unnoticed.
                EXPECT_EQ(array, rows[id]) << id;
                sent.push_back(id);
            }
    }
    // The small card and two comments fill the first request, and the third comment is left for
    // the second, which is the one shaped by the answer.
    EXPECT_EQ(sent, (std::vector<qint64>{100000001, 600000011, 600000012, 600000013}));
    const JsonValue second = pushes[1].json();
    ASSERT_EQ(second.size(), 1u);
    std::vector<std::string> members;
    // Uses iterators because a range-based loop over a JSON object yields the values without their
    // keys.
    for (auto member = second[0].begin(); member != second[0].end(); ++member)
        members.push_back(member.key());
    EXPECT_EQ(members, c.secondRequestMembers);
    EXPECT_EQ(second[0]["Table"], "KbComment");
    EXPECT_EQ(second[0]["Done"], 1);
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("KbComment")), 55);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PushAnswerShapeTest,
                         ::testing::Values(AnswerShapeCase{"AsSent",
                                                           [](const JsonValue& entry) { return entry; },
                                                           {"Table", "SyncPoint", "Done", "Data"}},
                                           AnswerShapeCase{"DataFirst",
                                                           [](const JsonValue& entry) {
                                                               // The object keeps the order in which its members
                                                               // are listed here, so the records must be inserted
                                                               // at the front of the entry rather than at its end.
                                                               return JsonValue{{"Data", JsonValue::array()},
                                                                                {"Done", entry.at("Done")},
                                                                                {"Table", entry.at("Table")},
                                                                                {"SyncPoint", entry.at("SyncPoint")}};
                                                           },
                                                           {"Data", "Done", "Table", "SyncPoint"}},
                                           AnswerShapeCase{"WithoutData",
                                                           [](const JsonValue& entry) {
                                                               JsonValue out = entry;
                                                               // With no Data in the answer, the push has to add
                                                               // the member itself, and it is expected last.
                                                               out.erase("Data");
                                                               return out;
                                                           },
                                                           {"Table", "SyncPoint", "Done", "Data"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every bad push answer ends the run with its code; nothing is stored and the deletions stay.
struct BadPushCase {
    const char* name;
    ScriptedServer::Reply reply;
    // What syncDataBlocking must return for this reply.
    int code;
};

class BadPushAnswerTest : public PushTest, public ::testing::WithParamInterface<BadPushCase> {};

TEST_P(BadPushAnswerTest, EndsTheRunAndLosesNothing) {
    const BadPushCase& c = GetParam();
    KbCard gone = card(500000001);
    // Inserting and then deleting this card leaves one pending deletion, which the failed run must
    // not clear.
    AppDatabase::instance().kbCardDao().insertOne(gone);
    AppDatabase::instance().kbCardDao().deleteOne(gone);
    clock->advance(1);
    // The assignment yields the variable itself, which insertOne can then stamp. This second card
    // stays in the database as an ordinary change to push.
    AppDatabase::instance().kbCardDao().insertOne(gone = card(500000002));
    // Writes the default points explicitly, so that the stored text can be compared after the
    // failure.
    prefs().setSyncPoints(SyncPoints().toString());
    pull = [](const JsonValue&) { return ScriptedServer::answer(pullAllDone(100)); };
    push = [&](const JsonValue&) { return c.reply; };
    // The push reads with a small page cache; the connection gets its own back however the run ends.
    const qint64 cacheSize = AppDatabase::instance().connection().queryInt("PRAGMA cache_size");

    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), c.code);
    // The pull of this run succeeded and brought points from 100 up, but they are not kept either:
    // points are stored only when the push succeeds too.
    EXPECT_EQ(prefs().getSyncPoints(), SyncPoints().toString());
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 1);
    // The running flag must be released after a failure, or the second run below could not start.
    EXPECT_FALSE(SyncHelper::instance().isSyncing());
    EXPECT_EQ(AppDatabase::instance().connection().queryInt("PRAGMA cache_size"), cacheSize);

    // The next run with a sound server pushes the same changes again.
    push = [](const JsonValue& body) { return ScriptedServer::answer(pushEcho(body, 900)); };
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    // The server's record still includes the failed run's request, so the last one is taken.
    const JsonValue resent = server.requestsTo(kPushPath).back().json();
    // Deletions come first, then the cards: the same two changes that the failed run tried to
    // send.
    ASSERT_EQ(resent.size(), 2u);
    EXPECT_EQ(resent[0]["Data"].size(), 1u);
    EXPECT_EQ(resent[1]["Data"][0][0], 500000002);
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 0);
    EXPECT_EQ(AppDatabase::instance().connection().queryInt("PRAGMA cache_size"), cacheSize);
}

// The codes fall into groups. A reply that parses but brings no array of entries gives -1, a
// malformed entry inside the array gives -999, and a reply that is cut off, unparsable or an HTTP
// error gives -1000. A refusal passes on the server's own code, here 25. The SyncPoint "5" is text
// and is rejected, not converted to a number.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadPushAnswerTest,
    ::testing::Values(
        BadPushCase{"NotAnArray", ScriptedServer::answer(JsonValue{{"Table", "KbCard"}}), -1},
        BadPushCase{"NoData", {200, R"({"rc":0})"}, -1},
        BadPushCase{"EntryWithoutTable",
                    ScriptedServer::answer(JsonValue::array({JsonValue{{"SyncPoint", 1}, {"Done", 1}}})), -999},
        BadPushCase{"EntryNotAnObject", ScriptedServer::answer(JsonValue::array({1})), -999},
        BadPushCase{"SyncPointNotAnInteger",
                    ScriptedServer::answer(JsonValue::array({JsonValue{
                        {"Table", "KbCard"}, {"SyncPoint", "5"}, {"Done", 1}, {"Data", JsonValue::array()}}})),
                    -999},
        BadPushCase{"InvalidJson", {200, R"({"rc":0,"data":[)"}, -1000},
        BadPushCase{"ConnectionCut", {200, R"({"rc":0,"data":[]})", true}, -1000},
        BadPushCase{"ServerRefusal", ScriptedServer::refuse(25), 25}, BadPushCase{"HttpError", {500, "boom"}, -1000}),
    [](const auto& info) { return std::string(info.param.name); });
