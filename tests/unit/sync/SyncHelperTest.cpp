/*
 * Runs SyncHelper against the scripted server and the database of a private home. The tests
 * prepare stored rows, sync points or a pull script, start a run, and then judge it by its return
 * code, the requests the server logged, the progress values and what is left in storage. Runs that
 * finish, are skipped or are dropped give 0, while failed and abandoned ones give -999. Most use
 * the blocking call; the worker test needs an event loop to receive its callbacks.
 */
#include "unit/sync/SyncFixture.h"

#include "core/base/Config.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/sync/SyncHelper.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace orbit;
using namespace orbit::test;

class SyncHelperTest : public SyncFixture {};

TEST_F(SyncHelperTest, LoggedOutSendsNothingAndCompletesBothProgresses) {
    // Undoes the login made by SetUp(). Being logged out is no error: the result is 0, and each
    // progress callback still gets a single 1.0, so a caller waiting for completion sees it.
    Config::logout();
    std::vector<double> pullProgress, pushProgress;
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking([&](double v) { pullProgress.push_back(v); },
                                                      [&](double v) { pushProgress.push_back(v); }),
              0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(pullProgress, std::vector<double>{1.0});
    EXPECT_EQ(pushProgress, std::vector<double>{1.0});
}

TEST_F(SyncHelperTest, UnreadablePointsEndTheRunBeforeAnyRequest) {
    // Names ten tables but not KbLabel. One missing member rejects the whole set; the run does not
    // fall back to a point of 0 for that table.
    prefs().setSyncPoints(
        QStringLiteral(R"({"Deletion":0,"PlanCategory":0,"Plan":0,"PlanTask":0,"KbKanban":0,)"
                       R"("KbList":0,"KbCard":0,"KbChecklist":0,"KbChecklistItem":0,"KbComment":0})"));
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), -999);
    EXPECT_TRUE(server.requests().empty());
    const QString log = home.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("(E) SyncPoints : loadSyncPoints() failed with missing member KbLabel")));
    EXPECT_TRUE(log.contains(QStringLiteral("(E) SyncHelper : Failed to load sync points.")));
}

TEST_F(SyncHelperTest, RunsOnAWorkerAndReportsOnTheMainThreadWhileASecondCallIsDropped) {
    KbCard card;
    card.id = 600000001;
    AppDatabase::instance().kbCardDao().insertOne(card);
    // Atomic because the pull handler runs on a server thread while the test thread sets and reads
    // them.
    std::atomic<bool> release{false};
    std::atomic<int> pullCalls{0};
    pull = [&](const JsonValue&) {
        ++pullCalls;
        // Holding back the answer keeps the first run busy for as long as the test needs, so the
        // checks on isSyncing() and on the second call do not depend on timing.
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ScriptedServer::answer(pullAllDone(10, 0));
    };
    QObject context;
    std::vector<double> pushProgress;
    std::vector<bool> onMainThread;
    QFuture<int> first = SyncHelper::instance().syncData(
        {},
        [&](double v) {
            pushProgress.push_back(v);
            onMainThread.push_back(QThread::currentThread() == qApp->thread());
        },
        &context);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(SyncHelper::instance().isSyncing());
    // The overlapping call is neither queued nor reported as a failure: its future is already
    // finished with 0, and pullCalls stays at 1.
    QFuture<int> second = SyncHelper::instance().syncData();
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(second.result(), 0);
    release = true;

    // A value no run returns. If the continuation never fires, the timer below ends the loop after
    // 20 seconds and the check on result fails instead of the test hanging.
    int result = -12345;
    QEventLoop loop;
    // The continuation is delivered to the thread of context, so it needs the event loop below to
    // be running.
    first.then(&context, [&](int rc) {
        result = rc;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pullCalls.load(), 1);
    EXPECT_EQ(pushProgress, std::vector<double>{1.0});
    EXPECT_EQ(onMainThread, std::vector<bool>{true});
    EXPECT_FALSE(SyncHelper::instance().isSyncing());
    EXPECT_TRUE(home.logText().contains(
        QStringLiteral("(I) SyncHelper : syncData() - ignore request as previous request is still working.")));
    // The worker wrote through its own connection; this thread sees the stored points.
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("Deletion")), 10);
}

TEST_F(SyncHelperTest, SyncCachesAreEmptiedFirstSoCachedRowsArePushedAgain) {
    KbCard card;
    card.id = 700000001;
    AppDatabase::instance().kbCardDao().insertOne(card);
    // The cache row carries the id of the card just inserted. The push expected below shows that
    // it does not hold the card back.
    AppDatabase::instance().connection().exec(
        "INSERT INTO SyncCaches (Uid, RType, RId, RIdString, RAction) VALUES ('x', 11, 700000001, '', 1)");
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const auto pushes = server.requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].json()[0]["Table"], "KbCard");
    EXPECT_EQ(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM SyncCaches"), 0);
}

// A run abandoned while it merges an answer (the program is closing) leaves no part of that answer, no
// stored point and no push behind; the run after it is a whole one.
TEST_F(SyncHelperTest, AbandonedRunRollsBackTheAnswerItIsMergingAndStoresNothing) {
    // A point of 5 for Plan differs from the 40 the answer brings, so a point stored too early
    // would show in the comparison with before.
    SyncPoints before;
    before.setSyncPoint(QStringLiteral("Plan"), 5);
    before.store();
    auto& plans = AppDatabase::instance().planDao();
    Plan local;
    local.id = 900;
    local.title = QStringLiteral("local change");
    local.lastModified = kStart + 500;
    plans.upsertIfNewer(local);
    pull = [](const JsonValue&) {
        JsonValue answer = pullAllDone(40, 3);
        JsonValue records = JsonValue::array();
        for (qint64 id : {901, 902, 903}) {
            Plan remote;
            remote.id = id;
            remote.title = QStringLiteral("remote");
            remote.lastModified = kStart + id;
            records.push_back(remote.toData());
        }
        // Index 2 is Plan's place in the table order, where pullAllDone(40, 3) put an empty entry
        // with point 42. The replacement carries three records, matching the announced total of 3.
        answer["Tables"][2] = pullEntry("Plan", 40, 1, records, 3);
        return ScriptedServer::answer(answer);
    };
    int applied = 0;
    // Abandons from inside the progress callback. applied staying at 1 shows that no further
    // record was reported after that.
    const int abandonedRun = SyncHelper::instance().syncDataBlocking([&](double) {
        // The first merged record: the answer's transaction is open.
        if (++applied == 1)
            SyncHelper::instance().abandon();
    });
    EXPECT_EQ(abandonedRun, -999);
    EXPECT_EQ(applied, 1);
    // 901 had been merged when the run was abandoned, so its absence proves a rollback and not
    // just an early stop.
    for (qint64 id : {901, 902, 903})
        EXPECT_FALSE(plans.getOne(id)) << id;
    EXPECT_EQ(*SyncPoints::loadSyncPoints(), before);
    EXPECT_TRUE(server.requestsTo(kPushPath).empty());
    EXPECT_FALSE(SyncHelper::instance().isSyncing());
    EXPECT_TRUE(
        home.logText().contains(QStringLiteral("(E) SyncHelper : Failed with the synchronisation was abandoned")));

    // The same script is pulled again from the unchanged points. This time the three plans stay,
    // and the local change goes out in the only push of both runs.
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    for (qint64 id : {901, 902, 903})
        EXPECT_TRUE(plans.getOne(id)) << id;
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("Deletion")), 40);
    ASSERT_EQ(server.requestsTo(kPushPath).size(), 1u);
    EXPECT_NE(server.requestsTo(kPushPath)[0].body.find("local change"), std::string::npos);
}
