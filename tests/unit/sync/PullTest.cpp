#include "unit/sync/SyncFixture.h"

#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchService.h"
#include "core/sync/SyncHelper.h"

#include <atomic>

using namespace orbit;
using namespace orbit::test;

namespace {

Plan plan(qint64 id, qint64 lastModified, const QString& title) {
    Plan p;
    p.id = id;
    p.title = title;
    p.lastModified = lastModified;
    return p;
}

} // namespace

class PullTest : public SyncFixture {};

TEST_F(PullTest, FirstRequestIsTheInitialDocumentWithTheStoredPoints) {
    SyncPoints points;
    points.setSyncPoint(QStringLiteral("Plan"), 42);
    points.setSyncPoint(QStringLiteral("Deletion"), 7);
    points.store();
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const auto pulls = server.requestsTo(kPullPath);
    ASSERT_EQ(pulls.size(), 1u);
    std::string expected = R"({"Total":0,"Done":0,"Tables":[)";
    for (const char* table : SyncPoints::tableNames()) {
        const std::string name = table;
        const qint64 point = name == "Plan" ? 42 : name == "Deletion" ? 7 : 0;
        expected += R"({"Table":")" + name + R"(","SyncPoint":)" + std::to_string(point) +
                    R"(,"Count":0,"Done":0,"LastRecKey":)" +
                    (name == "Deletion" ? R"({"DeletionDate":0})" : R"({"LastModified":0,"Id":0})") + R"(,"Data":[]})" +
                    (name == "KbLabel" ? "" : ",");
    }
    expected += "]}";
    EXPECT_EQ(pulls[0].body, expected);
    EXPECT_EQ(pulls[0].params.find("uid")->second, "u+1");
    EXPECT_EQ(pulls[0].params.find("token")->second, "tok&en=1");
}

TEST_F(PullTest, AllDoneAnswerEndsThePullAndItsPointsAreStored) {
    pull = [](const JsonValue&) { return ScriptedServer::answer(pullAllDone(1000)); };
    // The push answer finishes nothing, so the pulled points are what is stored.
    push = [](const JsonValue&) { return ScriptedServer::answer(JsonValue::array()); };
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    EXPECT_EQ(server.requestsTo(kPullPath).size(), 1u);
    const SyncPoints stored = *SyncPoints::loadSyncPoints();
    qint64 point = 1000;
    for (const char* table : SyncPoints::tableNames())
        EXPECT_EQ(stored.get(QString::fromLatin1(table)), point++) << table;
}

TEST_F(PullTest, UnfinishedTableContinuesFromItsLastRecordAndMergeRulesHold) {
    const qint64 t = kStart + 1000;
    auto& plans = AppDatabase::instance().planDao();
    // Local plan 5 with the same stamp as the pulled copy: the local one stays.
    plans.upsertIfNewer(plan(5, t, QStringLiteral("local")));
    // Plan 6 was deleted here after the pulled copy was last changed: it does not come back.
    Plan six = plan(6, t, QStringLiteral("local six"));
    plans.upsertIfNewer(six);
    clock->advance(10);
    plans.deleteOne(six);
    // Comment 123 is deleted by a pulled deletion.
    KbComment note;
    note.id = 123;
    note.lastModified = t;
    AppDatabase::instance().kbCommentDao().upsertIfNewer(note);

    int round = 0;
    pull = [&](const JsonValue& body) {
        ++round;
        if (round == 1) {
            JsonValue answer = pullAllDone(50, 4);
            answer["Done"] = 0;
            answer["Tables"][0]["Data"] = JsonValue::array({JsonValue::array({14, "123", t + 1})});
            answer["Tables"][2] = pullEntry(
                "Plan", 0, 0,
                JsonValue::array({plan(6, t - 5, QStringLiteral("remote six")).toData(),
                                  plan(7, t + 3, QStringLiteral("new")).toData(), JsonValue::array({0, 1, "no id"}),
                                  JsonValue("not an array"), plan(5, t, QStringLiteral("remote")).toData()}),
                3);
            return ScriptedServer::answer(answer);
        }
        // Only the unfinished table comes back, emptied, with its position.
        EXPECT_EQ(body["Total"], 4);
        EXPECT_EQ(body["Done"], 0);
        JsonValue expectedEntry = pullEntry("Plan", 0, 0);
        expectedEntry["Count"] = 3;
        expectedEntry["LastRecKey"] = JsonValue{{"LastModified", t}, {"Id", 5}};
        EXPECT_EQ(body["Tables"], JsonValue::array({expectedEntry}));
        JsonValue answer{{"Total", 4}, {"Done", 1}, {"Tables", JsonValue::array({pullEntry("Plan", 77, 1)})}};
        return ScriptedServer::answer(answer);
    };
    push = [](const JsonValue&) { return ScriptedServer::answer(JsonValue::array()); };
    std::vector<double> progress;
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking([&](double v) { progress.push_back(v); }), 0);
    EXPECT_EQ(round, 2);

    EXPECT_EQ(plans.getOne(5)->title, QStringLiteral("local"));
    EXPECT_FALSE(plans.getOne(6));
    EXPECT_EQ(plans.getOne(7)->title, QStringLiteral("new"));
    EXPECT_FALSE(AppDatabase::instance().kbCommentDao().getOne(123));
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("Plan")), 77);
    // One deletion and three plans applied (the merge outcome does not matter); the end reports the total.
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0, 1.0}));
    const QString log = home.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("(E) DataPuller2 : Plan - failed on => [0, 1, no id]")));
    EXPECT_TRUE(log.contains(QStringLiteral("(I) DataPuller2 : Pulled Plan #3.")));
    EXPECT_TRUE(log.contains(QStringLiteral("(I) DataPuller2 : pullChanges() - pulled total #4")));
    EXPECT_TRUE(log.contains(QStringLiteral("(I) SyncHelper : Pulled #4")));
}

// An entry that is not an object stops the reading of the answer there: the entries before it are
// merged, the rest are not, and the log tells them apart in that order.
TEST_F(PullTest, EntryThatIsNotAnObjectStopsTheAnswerAfterTheEntriesBeforeIt) {
    pull = [&](const JsonValue&) {
        JsonValue answer{
            {"Total", 2},
            {"Done", 1},
            {"Tables",
             JsonValue::array({pullEntry("Plan", 9, 1, JsonValue::array({plan(7, kStart, "first").toData()}), 1),
                               JsonValue("not an entry"),
                               pullEntry("Plan", 9, 1, JsonValue::array({plan(8, kStart, "after").toData()}), 1)})}};
        return ScriptedServer::answer(answer);
    };
    push = [](const JsonValue&) { return ScriptedServer::answer(JsonValue::array()); };
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);

    auto& plans = AppDatabase::instance().planDao();
    EXPECT_TRUE(plans.getOne(7));
    EXPECT_FALSE(plans.getOne(8));
    const QString log = home.logText();
    const qsizetype pulled = log.indexOf(QStringLiteral("(I) DataPuller2 : Pulled Plan #1."));
    const qsizetype failed = log.indexOf(QStringLiteral("(E) DataPuller2 : Failed to getJsonAt() #1"));
    ASSERT_GE(pulled, 0);
    ASSERT_GE(failed, 0);
    EXPECT_LT(pulled, failed);
    EXPECT_EQ(log.count(QStringLiteral("DataPuller2 : Pulled Plan")), 1);
}

// A pull request that fails on the way or is refused: the local changes still go out, but the run
// reports the pull's failure and, as any failed run, stores no point and forgets no deletion; the next
// run pushes the same changes again.
struct FailedPullCase {
    const char* name;
    ScriptedServer::Reply reply;
    int code;
};

class FailedPullRequestTest : public PullTest, public ::testing::WithParamInterface<FailedPullCase> {};

TEST_P(FailedPullRequestTest, PushStillRunsButTheRunReportsThePullsCode) {
    const FailedPullCase& c = GetParam();
    KbComment gone;
    gone.id = 810000001;
    AppDatabase::instance().kbCommentDao().insertOne(gone);
    AppDatabase::instance().kbCommentDao().deleteOne(gone);
    Plan local = plan(810000002, 0, QStringLiteral("made here"));
    AppDatabase::instance().planDao().insertOne(local);
    pull = [&](const JsonValue&) { return c.reply; };
    push = [](const JsonValue& body) { return ScriptedServer::answer(pushEcho(body, 4321)); };

    const QString storedBefore = prefs().getSyncPoints();
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), c.code);
    auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_NE(pushes[0].body.find("made here"), std::string::npos);
    EXPECT_EQ(prefs().getSyncPoints(), storedBefore);
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 1);
    EXPECT_TRUE(home.logText().contains(
        QStringLiteral("DataPuller2 : pullChanges() - communication error with rc = %1").arg(c.code)));

    // With the server back, the same changes go out again and the run stores its points.
    pull = [](const JsonValue&) { return ScriptedServer::answer(pullAllDone(0, 0, 0)); };
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_NE(pushes[1].body.find("made here"), std::string::npos);
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("Plan")), 4321);
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 0);
}

TEST_P(FailedPullRequestTest, PullsFailureWinsOverTheFailureOfThePushAfterIt) {
    KbCard c;
    c.id = 820000001;
    AppDatabase::instance().kbCardDao().insertOne(c);
    const QString storedBefore = prefs().getSyncPoints();
    pull = [&](const JsonValue&) { return GetParam().reply; };
    push = [](const JsonValue&) { return ScriptedServer::refuse(25); };

    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), GetParam().code);
    EXPECT_EQ(server.requestsTo(kPushPath).size(), 1u);
    EXPECT_EQ(prefs().getSyncPoints(), storedBefore);
}

INSTANTIATE_TEST_SUITE_P(Requests, FailedPullRequestTest,
                         ::testing::Values(FailedPullCase{"Refused", ScriptedServer::refuse(7), 7},
                                           FailedPullCase{"RefusedWithServerFailure", ScriptedServer::refuse(-1), -1},
                                           FailedPullCase{"NotJson", {200, "{not json"}, -1000},
                                           FailedPullCase{"HttpError", {503, "busy"}, -1000},
                                           FailedPullCase{
                                               "ConnectionCut", {200, R"({"rc":0,"data":{}})", true}, -1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PullTest, ServerThatCannotBeReachedIsTheRunsResult) {
    HttpClient::instance().setBaseUrl(QUrl(QStringLiteral("https://127.0.0.1:1")));
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), -1000);
    EXPECT_TRUE(server.requests().empty());
}

// Answers that neither finish the pull nor move any table's key: the run ends with a server failure
// instead of asking again for ever, and stores nothing.
struct StuckPullCase {
    const char* name;
    // The answer to a request body; `round` counts from 1.
    std::function<SyncFixture::JsonValue(const SyncFixture::JsonValue& body, int round)> answer;
    int requests; // requests sent before the run gives up
};

class StuckPullTest : public PullTest, public ::testing::WithParamInterface<StuckPullCase> {};

TEST_P(StuckPullTest, EndsTheRunWithAServerFailure) {
    const StuckPullCase& c = GetParam();
    Plan local = plan(830000001, 0, QStringLiteral("made here"));
    AppDatabase::instance().planDao().insertOne(local);
    SyncPoints before;
    before.setSyncPoint(QStringLiteral("Plan"), 11);
    before.store();
    std::atomic<int> round{0};
    pull = [&](const JsonValue& body) {
        if (++round > 10) // a pull that never stops: end it here so the failure shows
            return ScriptedServer::answer(pullAllDone(0));
        return ScriptedServer::answer(c.answer(body, round.load()));
    };

    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), -1);
    EXPECT_EQ(round.load(), c.requests);
    EXPECT_TRUE(server.requestsTo(kPushPath).empty());
    EXPECT_EQ(*SyncPoints::loadSyncPoints(), before);
    EXPECT_TRUE(home.logText().contains(
        QStringLiteral("(E) DataPuller2 : pullChanges() - the answer made no progress; pull stopped.")));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StuckPullTest,
    ::testing::Values(
        // The request sent back as it came, counts and all.
        StuckPullCase{"EchoOfTheRequest", [](const SyncFixture::JsonValue& body, int) { return body; }, 1},
        // New counts and totals, but the keys stay where they were.
        StuckPullCase{"CountsChangeKeysDoNot",
                      [](const SyncFixture::JsonValue& body, int round) {
                          SyncFixture::JsonValue answer = body;
                          answer["Total"] = 100 + round;
                          for (auto& entry : answer["Tables"])
                              entry["Count"] = round;
                          return answer;
                      },
                      1},
        // The same plan in every answer: the first moves its key (and drops the other tables), the second
        // leaves it there.
        StuckPullCase{
            "SameRecordAgain",
            [](const SyncFixture::JsonValue&, int) {
                SyncFixture::JsonValue answer{{"Total", 1}, {"Done", 0}, {"Tables", SyncFixture::JsonValue::array()}};
                answer["Tables"].push_back(SyncFixture::pullEntry(
                    "Plan", 11, 0,
                    SyncFixture::JsonValue::array({plan(830000002, SyncFixture::kStart, "again").toData()}), 1));
                return answer;
            },
            2},
        // A table this program does not know, never finished (the first answer drops the known tables).
        StuckPullCase{
            "UnknownTableNeverDone",
            [](const SyncFixture::JsonValue&, int) {
                SyncFixture::JsonValue answer{{"Total", 1}, {"Done", 0}, {"Tables", SyncFixture::JsonValue::array()}};
                answer["Tables"].push_back(SyncFixture::pullEntry(
                    "Future", 0, 0, SyncFixture::JsonValue::array({SyncFixture::JsonValue::array({1, 2})}), 1));
                return answer;
            },
            2},
        // Every table finished but the pull itself never says so: the empty table list comes back.
        StuckPullCase{"EmptyTablesNeverDone",
                      [](const SyncFixture::JsonValue&, int round) {
                          SyncFixture::JsonValue answer = SyncFixture::pullAllDone(50);
                          answer["Done"] = 0;
                          if (round > 1)
                              answer["Tables"] = SyncFixture::JsonValue::array();
                          return answer;
                      },
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadPullCase {
    const char* name;
    std::function<JsonValue()> data; // the answer's `data`
};

class BadPullAnswerTest : public PullTest, public ::testing::WithParamInterface<BadPullCase> {};

TEST_P(BadPullAnswerTest, EndsTheRunWithLocalFailureAndLosesNothing) {
    Plan gone = plan(800000001, 0, QStringLiteral("gone"));
    AppDatabase::instance().planDao().insertOne(gone);
    AppDatabase::instance().planDao().deleteOne(gone);
    SyncPoints before;
    before.setSyncPoint(QStringLiteral("KbCard"), 3);
    before.store();
    pull = [&](const JsonValue&) { return ScriptedServer::answer(GetParam().data()); };

    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), -999);
    EXPECT_TRUE(server.requestsTo(kPushPath).empty());
    EXPECT_EQ(prefs().getSyncPoints(), before.toString());
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 1);
    // A malformed answer is rolled back whole: its well-formed records are not half applied.
    EXPECT_FALSE(AppDatabase::instance().planDao().getOne(900000001));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BadPullAnswerTest,
    ::testing::Values(BadPullCase{"DataIsNull", [] { return JsonValue(); }},
                      BadPullCase{"DataIsAnArray", [] { return JsonValue::array(); }},
                      BadPullCase{"TotalIsText",
                                  [] {
                                      return JsonValue{{"Total", "9"}, {"Done", 1}, {"Tables", JsonValue::array()}};
                                  }},
                      BadPullCase{"TablesIsAnObject",
                                  [] {
                                      return JsonValue{{"Done", 1}, {"Tables", JsonValue::object()}};
                                  }},
                      BadPullCase{"SyncPointIsText",
                                  [] {
                                      JsonValue answer = SyncFixture::pullAllDone(0);
                                      answer["Tables"][2]["Data"] =
                                          JsonValue::array({plan(900000001, 5, QStringLiteral("x")).toData()});
                                      answer["Tables"][3]["SyncPoint"] = "12";
                                      return answer;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A first pull that announces many records fills the search index in one pass when it ends, also when a
// later answer fails: what the earlier answers merged can be found, and later writes are indexed again as
// they happen. One that announces a few keeps the index's triggers.
struct FirstPullCase {
    const char* name;
    qint64 total;
    bool secondAnswerFails;
};

class FirstPullSearchTest : public PullTest, public ::testing::WithParamInterface<FirstPullCase> {};

TEST_P(FirstPullSearchTest, LeavesACompleteSearchIndex) {
    const FirstPullCase& c = GetParam();
    int round = 0;
    pull = [&](const JsonValue&) {
        ++round;
        if (round == 1) {
            JsonValue answer = pullAllDone(50, c.total);
            answer["Done"] = 0;
            answer["Tables"][2] =
                pullEntry("Plan", 0, 0, JsonValue::array({plan(7, kStart, QStringLiteral("Alpha orbit")).toData()}), 1);
            return ScriptedServer::answer(answer);
        }
        if (c.secondAnswerFails)
            return ScriptedServer::refuse(7);
        return ScriptedServer::answer(JsonValue{
            {"Total", c.total},
            {"Done", 1},
            {"Tables",
             JsonValue::array({pullEntry(
                 "Plan", 60, 1, JsonValue::array({plan(8, kStart, QStringLiteral("Beta orbit")).toData()}), 1)})}});
    };
    push = [](const JsonValue&) { return ScriptedServer::answer(JsonValue::array()); };
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), c.secondAnswerFails ? 7 : 0);
    EXPECT_EQ(round, 2);
    EXPECT_EQ(home.logText().contains(QStringLiteral("beginBulkLoad() - the index is built when the load ends.")),
              c.total >= 1000);

    Connection& conn = AppDatabase::instance().connection();
    EXPECT_EQ(SearchIndex::triggerCount(conn), SearchIndex::expectedTriggerCount());
    const auto ids = [](const QString& query) {
        std::vector<qint64> found;
        for (const SearchHit& hit : SearchService::search(query))
            found.push_back(hit.id);
        return found;
    };
    EXPECT_EQ(ids(QStringLiteral("alpha")), std::vector<qint64>{7});
    EXPECT_EQ(ids(QStringLiteral("beta")), c.secondAnswerFails ? std::vector<qint64>{} : std::vector<qint64>{8});
    Plan gamma = plan(9, kStart, QStringLiteral("Gamma orbit"));
    AppDatabase::instance().planDao().insertOne(gamma);
    EXPECT_EQ(ids(QStringLiteral("gamma")), std::vector<qint64>{9});
}

INSTANTIATE_TEST_SUITE_P(Pulls, FirstPullSearchTest,
                         ::testing::Values(FirstPullCase{"ManyRecords", 5000, false},
                                           FirstPullCase{"ManyRecordsSecondAnswerFails", 5000, true},
                                           FirstPullCase{"FewRecords", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });
