// Backups: consistent copies while other threads write, names, retention, the daily copy, and the steps
// that back up before they act.

#include "BackupFixture.h"

#include "core/base/SharedPrefs.h"
#include "core/db/Transaction.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/sync/AccountService.h"
#include "core/sync/DataMaintenance.h"
#include "support/FakeServerGateway.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

using namespace orbit;
using namespace orbit::test;

namespace {

// Puts BackupStore to work on the database of a fresh test home and judges the outcome from
// list(), from the copies opened as separate read-only SQLite files, and from the log text. The
// fake clock stands at start() and supplies the time each copy is listed with, so a test moves the
// clock when it needs copies of different ages. Most tests call the store directly; the last three
// reach it through maintenance, a schema upgrade and a login, and check that the copy was taken
// before the data changed. The name test needs neither home nor database.
class BackupStoreTest : public BackupFixture {};

// Filters list(), so the result keeps the newest-first order and each entry carries record counts,
// which the values returned by create() lack.
std::vector<BackupInfo> backupsOf(BackupReason reason) {
    std::vector<BackupInfo> found;
    for (const BackupInfo& info : BackupStore::list())
        if (info.reason == reason)
            found.push_back(info);
    return found;
}

// Opens the file at the path itself, so the answer comes from the copy and not from the
// application's open database. The query must give at least one row, as only the first column of
// the first row is read.
qint64 scalar(const QString& path, const std::string& sql) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(sql).getInt64();
}

} // namespace

TEST_F(BackupStoreTest, CopiesTakenWhileAnotherThreadWritesAreWholeConsistentSnapshots) {
    // The writer adds a plan and its task in one transaction each time: in every consistent state the two
    // tables hold the same number of rows.
    std::atomic<bool> stop{false};
    // Counts commits, not inserts: it goes up only after commit(), so it can trail the database by
    // at most one round and never runs ahead of it.
    std::atomic<int> written{0};
    std::thread writer([&] {
        AppDatabase& db = AppDatabase::instance();
        // One id serves both the plan and its task, so planId points at a row of the same
        // transaction. The upper bound ends the loop after 199000 rounds at the latest.
        for (qint64 id = 1000; !stop.load() && id < 200000; ++id) {
            Transaction transaction(db.connection());
            Plan plan = Plan::make({.id = id, .nextEventDateTime = 0, .title = QStringLiteral("plan")});
            db.planDao().insertOne(plan);
            PlanTask task = PlanTask::make({.dateTime = 1, .id = id, .planId = id});
            db.planTaskDao().insertOne(task);
            transaction.commit();
            written.fetch_add(1);
        }
        db.releaseConnection();
    });
    std::vector<BackupInfo> copies;
    for (int round = 0; round < 4; ++round) {
        // Each copy starts only after the writer has committed more since the one before.
        const int target = written.load() + 200;
        // With 350 rounds written when the target is set, the copy waits for 550. That gap is what
        // lets the check below demand strictly more plans in each copy than in the one before.
        while (written.load() < target)
            std::this_thread::yield();
        copies.push_back(BackupStore::create(BackupReason::manual));
    }
    // The flag has to be set before join(), or the join would wait until the writer ran out of
    // ids.
    stop.store(true);
    writer.join();

    // Starting from zero makes the first copy prove that it holds rows too. After the loop this is
    // the plan count of the last copy, which is the newest entry of list().
    qint64 previous = 0;
    for (const BackupInfo& copy : copies) {
        SQLite::Database db(copy.path.toStdString(), SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok") << copy.name.toStdString();
        const qint64 plans = db.execAndGet("SELECT COUNT(*) FROM Plans").getInt64();
        EXPECT_EQ(plans, db.execAndGet("SELECT COUNT(*) FROM PlanTasks").getInt64()) << copy.name.toStdString();
        EXPECT_GT(plans, previous);
        previous = plans;
        // A plain single file: no WAL side files beside it, and it opens in rollback-journal mode.
        EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "delete");
        EXPECT_FALSE(QFile::exists(copy.path + QStringLiteral("-wal")));
        EXPECT_EQ(copy.counts.size(), 0u); // create() does not count; list() does
    }
    EXPECT_EQ(BackupStore::list().front().counts.at(QStringLiteral("Plans")), previous);
}

TEST_F(BackupStoreTest, ListsNewestFirstWithReasonTimeAndRecordCounts) {
    addSampleData();
    const BackupInfo first = BackupStore::create(BackupReason::daily);
    clock->advance(60000);
    // Added between the two copies, so the counts must differ, 1 card and then 2. This shows that
    // list() counts the rows of each file and not those of the live database.
    kanbans.addCard(list, QStringLiteral("x"));
    const BackupInfo second = BackupStore::create(BackupReason::maintenance);

    const std::vector<BackupInfo> listed = BackupStore::list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, second.name);
    EXPECT_EQ(listed[0].reason, BackupReason::maintenance);
    EXPECT_EQ(listed[0].time, start() + 60000);
    EXPECT_EQ(listed[0].counts.at(QStringLiteral("KbCards")), 2);
    EXPECT_EQ(listed[1].name, first.name);
    EXPECT_EQ(listed[1].time, start());
    EXPECT_EQ(listed[1].counts.at(QStringLiteral("KbCards")), 1);
    EXPECT_EQ(listed[1].totalRecords(), 10); // plan, 2 tasks, kanban, list, card, checklist, item, label, comment
    EXPECT_EQ(QFileInfo(first.path).absolutePath(), home.path() + QStringLiteral("/backups"));
}

TEST(BackupNames, ParseOnlyNamesOfTheBackupsFolder) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"orbit-2026-12-15T12-44-18-123Z-daily.sqlite", true},
        {"orbit-2026-12-15T12-44-18-123Z-before-account-switch.sqlite", true},
        {"orbit-2026-12-15T12-44-18-123Z-weekly.sqlite", false},   // no such reason
        {"orbit-2026-13-15T12-44-18-123Z-daily.sqlite", false},    // no such month
        {"../orbit-2026-12-15T12-44-18-123Z-daily.sqlite", false}, // a path, not a name
        {"orbit-2026-12-15T12-44-18-123Z-daily.sqlite/../x", false},
        {"/tmp/orbit-2026-12-15T12-44-18-123Z-daily.sqlite", false},
        {"orbit-2026-12-15T12-44-18-123Z-daily.sqlite.partial", false}, // an unfinished copy
        {"", false},
    };
    for (const Case& c : cases) {
        const std::optional<BackupInfo> info = BackupStore::parseName(QString::fromUtf8(c.name));
        EXPECT_EQ(info.has_value(), c.valid) << c.name;
    }
    // The 123 milliseconds and the UTC time match the form of the names, so a round trip that
    // dropped milliseconds or shifted by the local offset would fail.
    const qint64 time = QDateTime(QDate(2026, 12, 15), QTime(12, 44, 18, 123), Qt::UTC).toMSecsSinceEpoch();
    for (BackupReason reason : {BackupReason::daily, BackupReason::fromScratch, BackupReason::schemaUpgrade}) {
        const std::optional<BackupInfo> info = BackupStore::parseName(BackupStore::fileName(time, reason));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->time, time);
        EXPECT_EQ(info->reason, reason);
    }
}

TEST_F(BackupStoreTest, KeepsTheLastSevenDailyAndTheLastTenOtherCopies) {
    std::vector<QString> daily;
    std::vector<QString> other;
    for (int i = 0; i < 12; ++i) {
        // Each copy gets its own second: in round i the daily one falls at 2i+1 seconds after the
        // start and the other at 2i+2, which fixes the order of the list.
        clock->advance(1000);
        daily.push_back(BackupStore::create(BackupReason::daily).name);
        clock->advance(1000);
        // Alternating two reasons shows that the limit of ten is shared by the copies that are not
        // daily, and is not ten for each reason.
        other.push_back(BackupStore::create(i % 2 ? BackupReason::maintenance : BackupReason::manual).name);
    }
    QStringList kept;
    for (const BackupInfo& info : BackupStore::list())
        kept << info.name;
    QStringList expected;
    // Runs from the newest round back, and within a round the other copy comes first because it
    // was made later. Rounds 2 to 11 give ten other copies, rounds 5 to 11 give seven daily ones,
    // 17 names in all.
    for (int i = 11; i >= 0; --i) {
        if (i >= 2)
            expected << other[i];
        if (i >= 5)
            expected << daily[i];
    }
    EXPECT_EQ(kept, expected);
}

// The clock is not moved between the calls, so both copies have the same time and reason, and the
// names must differ by something else. Both must still be listed.
TEST_F(BackupStoreTest, TwoCopiesInOneMillisecondGetTwoNames) {
    const BackupInfo a = BackupStore::create(BackupReason::manual);
    const BackupInfo b = BackupStore::create(BackupReason::manual);
    EXPECT_NE(a.name, b.name);
    EXPECT_EQ(BackupStore::list().size(), 2u);
}

TEST_F(BackupStoreTest, TheFirstStartOfADayBacksUpOnce) {
    EXPECT_TRUE(BackupStore::isDailyDue(start()));
    ASSERT_TRUE(BackupStore::createDailyIfDue().has_value());
    clock->advance(3600000); // later the same day
    EXPECT_FALSE(BackupStore::createDailyIfDue().has_value());
    // A manual copy is not the day's daily one.
    BackupStore::create(BackupReason::manual);
    // Only about 14 hours after the first daily copy at 10:00, so a copy is due by the local
    // calendar day and not after 24 hours have passed.
    clock->set(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1)).toMSecsSinceEpoch()); // the next local day
    EXPECT_TRUE(BackupStore::createDailyIfDue().has_value());
    EXPECT_EQ(backupsOf(BackupReason::daily).size(), 2u);
}

TEST_F(BackupStoreTest, AFailedBackupIsLoggedAndNotThrown) {
    // A file where the folder should be: the folder cannot be made.
    QFile blocker(home.path() + QStringLiteral("/backups"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The same failure shows the two contracts: create() throws, while createLogged() and
    // createDailyIfDue() write an error line and return an empty optional.
    EXPECT_THROW(BackupStore::create(BackupReason::manual), std::runtime_error);
    EXPECT_FALSE(BackupStore::createLogged(BackupReason::maintenance).has_value());
    EXPECT_FALSE(BackupStore::createDailyIfDue().has_value());
    EXPECT_TRUE(home.logText().contains(QStringLiteral(" (E) Backups : create(before-maintenance) - failed with ")));
    EXPECT_TRUE(home.logText().contains(QStringLiteral(" (E) Backups : create(daily) - failed with ")));
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/backups")).isFile());
}

TEST_F(BackupStoreTest, MaintenanceBacksUpTheDataBeforeItPurges) {
    addPlan(300, QStringLiteral("Empty"));
    addTask(301, 999, start()); // an orphan: its plan does not exist
    DataMaintenance::run();
    const std::vector<BackupInfo> copies = backupsOf(BackupReason::maintenance);
    ASSERT_EQ(copies.size(), 1u);
    // The copy still has the orphan task that the live table has lost by the end of run(), which
    // proves the order: copy first, purge second.
    EXPECT_EQ(copies[0].counts.at(QStringLiteral("PlanTasks")), 1);
    EXPECT_EQ(copies[0].counts.at(QStringLiteral("Plans")), 1);
    EXPECT_EQ(rowCount("PlanTasks"), 0);
}

TEST_F(BackupStoreTest, ASchemaUpgradeCopiesTheOlderFileFirst) {
    addSampleData();
    // Only the version number is lowered; the tables keep their present shape. After reset(), the
    // next connection() opens the file again, takes it for an older one and upgrades it.
    AppDatabase::instance().connection().exec("PRAGMA user_version = 17");
    AppDatabase::reset();
    EXPECT_EQ(AppDatabase::instance().connection().queryInt("PRAGMA user_version"), AppDatabase::schemaVersion);
    const std::vector<BackupInfo> copies = backupsOf(BackupReason::schemaUpgrade);
    ASSERT_EQ(copies.size(), 1u);
    // The copy still says 17 although the live file is at the current version, so it was made
    // before the upgrade touched the number.
    EXPECT_EQ(scalar(copies[0].path, "PRAGMA user_version"), 17);
    EXPECT_EQ(copies[0].totalRecords(), 10);
    // The current version opens without another copy.
    AppDatabase::reset();
    AppDatabase::instance().connection();
    EXPECT_EQ(backupsOf(BackupReason::schemaUpgrade).size(), 1u);
}

TEST_F(BackupStoreTest, LoggingInWithAnotherAccountBacksUpTheDataOfTheFirst) {
    auto gateway = std::make_shared<FakeServerGateway>();
    ServerGateway::setInstance(gateway);
    addSampleData();
    struct Step {
        const char* uid;
        std::size_t copies; // backups before an account switch so far
    };
    // The first login on the device, the same account again, another account, the first one back.
    const Step steps[] = {{"uid-a", 0}, {"uid-a", 0}, {"uid-b", 1}, {"uid-a", 2}};
    for (const Step& step : steps) {
        const QString uid = QString::fromLatin1(step.uid);
        // The answer has to be scripted before login() is called, and its uid, not the credentials
        // typed in, decides which account the step logs in with.
        gateway->script(QStringLiteral("login"), FakeServerGateway::ok(FakeServerGateway::account(uid, uid, "t")));
        EXPECT_TRUE(AccountService::login(QStringLiteral("a@b.cd"), QStringLiteral("123456")).ok());
        EXPECT_EQ(backupsOf(BackupReason::accountSwitch).size(), step.copies) << step.uid;
    }
    // The gateway is set through a static call and would outlive this test, so it is taken out
    // again at the end.
    ServerGateway::setInstance(nullptr);
}
