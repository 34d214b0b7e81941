// Restore: the data comes back as backed up, the replaced data is kept, reminders are armed anew, the
// synchronisation starts from the beginning, and a restore that dies half-way changes nothing.

#include "BackupFixture.h"

#include "core/backup/BackupRestore.h"
#include "core/base/SharedPrefs.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/RecordingNotifier.h"
#include "core/sync/SyncPoints.h"

#include <QFile>
#include <QProcess>

#include <csignal>
#include <future>
#include <thread>

using namespace orbit;
using namespace orbit::test;

namespace {

class RestoreTest : public BackupFixture {
protected:
    void SetUp() override {
        BackupFixture::SetUp();
        AlarmManager::instance().scheduler().setNotifier(std::make_unique<RecordingNotifier>());
    }

    // Sync points somewhere in the past, as after some runs.
    static void markSynchronised() {
        SyncPoints points;
        for (const char* table : SyncPoints::tableNames())
            points.setSyncPoint(QString::fromLatin1(table), 1765000000000);
        points.store();
        SharedPrefs::instance().setInt(QStringLiteral("syncPoint"), 1765000000000);
    }
};

} // namespace

TEST_F(RestoreTest, BringsBackTheBackedUpDataKeepsTheReplacedDataAndStartsSynchronisingAfresh) {
    addSampleData();
    // The card's reminder is due tomorrow; the backup's own reminder entries are stale by then.
    card.remindTime = start() + 86400000;
    AppDatabase::instance().kbCardDao().replaceOne(card);
    const BackupInfo backup = BackupStore::create(BackupReason::manual);
    // Re-arming writes new alarm ids into the records (unstamped); everything else comes back as it was.
    const QStringList alarmColumns{QStringLiteral("ScheduleId"), QStringLiteral("AlarmId")};
    const auto backedUp = snapshot(alarmColumns);

    clock->advance(60000);
    // Changes after the backup: a new plan, a renamed card, a deleted task, a reminder entry of their own.
    addPlan(200, QStringLiteral("Later"));
    card.name = QStringLiteral("Renamed");
    AppDatabase::instance().kbCardDao().replaceOne(card);
    AppDatabase::instance().planTaskDao().deleteOne(*AppDatabase::instance().planTaskDao().getOne(101));
    AlarmManager::instance().setAlarm(4242, 2, QDateTime::fromMSecsSinceEpoch(start() + 7200000));
    markSynchronised();
    const auto replaced = snapshot();

    std::vector<double> progress;
    const BackupRestore::Result result =
        BackupRestore::restore(backup.name, [&progress](double value) { progress.push_back(value); });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(snapshot(alarmColumns), backedUp);
    EXPECT_EQ(result.records, 10);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);

    // The data the restore replaced is a backup of its own.
    ASSERT_TRUE(result.safety.has_value());
    EXPECT_EQ(result.safety->reason, BackupReason::restore);
    EXPECT_EQ(snapshotOfFile(result.safety->path), replaced);

    // Every sync point and the watermark are back at the beginning.
    const std::optional<SyncPoints> points = SyncPoints::loadSyncPoints();
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ(*points, SyncPoints());
    EXPECT_EQ(SharedPrefs::instance().getSyncPoint(), 0);

    // Reminders: the coming week's records are armed once each, and nothing else is pending.
    TodoEntryDao& entries = AppDatabase::instance().todoEntryDao();
    EXPECT_TRUE(entries.getForEntry(2, 4242).empty());
    const std::vector<TodoEntry> cardEntries = entries.getForEntry(2, card.id);
    ASSERT_EQ(cardEntries.size(), 1u);
    EXPECT_EQ(cardEntries[0].remindTime, card.remindTime);
    EXPECT_EQ(entries.getForEntry(1, 101).size(), 1u); // the open task due in an hour
    EXPECT_EQ(entries.getForEntry(1, 102).size(), 0u); // the done one
    EXPECT_EQ(result.armed, 2);
    EXPECT_EQ(AppDatabase::instance().kbCardDao().getOne(card.id)->alarmId, cardEntries[0].alarmId);
}

TEST_F(RestoreTest, ABackupFromBeforeTheProgramsOwnIndicesGetsThem) {
    addSampleData();
    Connection& conn = AppDatabase::instance().connection();
    const auto objectCount = [&conn](const char* name) {
        return conn.queryInt(std::string("SELECT COUNT(*) FROM sqlite_master WHERE name = '") + name + "'");
    };
    conn.exec("DROP INDEX orbit_KbChecklistItems_RemindTime");
    ASSERT_EQ(objectCount("orbit_KbChecklistItems_RemindTime"), 0);
    const BackupInfo backup = BackupStore::create(BackupReason::manual);

    const BackupRestore::Result result = BackupRestore::restore(backup.name, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(objectCount("orbit_KbChecklistItems_RemindTime"), 1);
}

TEST_F(RestoreTest, AnotherThreadsOpenConnectionSeesTheRestoredDataAtItsNextStatement) {
    addSampleData();
    const BackupInfo backup = BackupStore::create(BackupReason::manual);
    addPlan(200, QStringLiteral("Later"));
    // A worker that keeps its connection (and its prepared statements) open across the restore.
    std::promise<qint64> before;
    std::promise<void> restored;
    std::promise<qint64> after;
    std::thread worker([&] {
        Connection& conn = AppDatabase::instance().connection();
        before.set_value(conn.queryInt("SELECT COUNT(*) FROM Plans"));
        restored.get_future().wait();
        after.set_value(conn.queryInt("SELECT COUNT(*) FROM Plans"));
        AppDatabase::instance().releaseConnection();
    });
    EXPECT_EQ(before.get_future().get(), 2);
    const bool ok = BackupRestore::restore(backup.name).ok;
    restored.set_value();
    EXPECT_EQ(after.get_future().get(), 1);
    worker.join();
    EXPECT_TRUE(ok);
}

TEST_F(RestoreTest, RefusesWhatIsNotAWholeBackupOfThisFolderAndChangesNothing) {
    addSampleData();
    markSynchronised();
    const BackupInfo good = BackupStore::create(BackupReason::manual);
    const QString folder = BackupStore::folder();
    // A damaged copy under a valid name, and one of a program newer than this one.
    const QString damaged = BackupStore::fileName(start() + 1000, BackupReason::manual);
    QFile::copy(good.path, folder + QLatin1Char('/') + damaged);
    {
        QFile file(folder + QLatin1Char('/') + damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(4096);
        file.write(QByteArray(8192, '\x5a'));
    }
    const QString newer = BackupStore::fileName(start() + 2000, BackupReason::manual);
    QFile::copy(good.path, folder + QLatin1Char('/') + newer);
    {
        SQLite::Database db((folder + QLatin1Char('/') + newer).toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA user_version = 99");
    }
    const QString garbage = BackupStore::fileName(start() + 3000, BackupReason::manual);
    {
        QFile file(folder + QLatin1Char('/') + garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database at all");
    }
    addPlan(200, QStringLiteral("Later"));
    const auto before = snapshot();
    const std::size_t backupsBefore = BackupStore::list().size();

    const QString names[] = {QStringLiteral("orbit-2026-01-01T00-00-00-000Z-daily.sqlite"), // not there
                             QStringLiteral("../") + good.name,
                             good.path, // a path, even to a real backup
                             damaged,
                             newer,
                             garbage};
    for (const QString& name : names) {
        const BackupRestore::Result result = BackupRestore::restore(name);
        EXPECT_FALSE(result.ok) << name.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << name.toStdString();
        EXPECT_FALSE(result.safety.has_value()) << name.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(BackupStore::list().size(), backupsBefore);
    EXPECT_NE(*SyncPoints::loadSyncPoints(), SyncPoints());
}

TEST_F(RestoreTest, ARestoreKilledHalfWayLeavesThePreviousDatabaseIntact) {
    // Enough data for a copy of many steps: each plan carries a few kilobytes.
    {
        Transaction transaction(AppDatabase::instance().connection());
        for (qint64 id = 1; id <= 3000; ++id) {
            Plan plan = Plan::make({.id = id,
                                    .nextEventDateTime = 0,
                                    .title = QStringLiteral("plan %1").arg(id),
                                    .description = QString(2000, QLatin1Char('d'))});
            AppDatabase::instance().planDao().insertOne(plan);
        }
        transaction.commit();
    }
    const BackupInfo backup = BackupStore::create(BackupReason::manual);
    // The current data differs from the backup everywhere.
    AppDatabase::instance().connection().exec("DELETE FROM Plans WHERE Id % 2 = 0");
    addPlan(5000, QStringLiteral("after the backup"));
    const auto before = snapshot();
    AppDatabase::reset(); // the child is the only one with the file open while it restores

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(ORBIT_RESTORE_CHILD), {home.path(), backup.name});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray said;
    while (!said.contains('\n') && child.state() == QProcess::Running)
        if (child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("copying ")) << said.toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // Opened again, the file holds exactly the data from before the restore, and it is whole.
    AppDatabase::reset();
    EXPECT_EQ(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Plans"), 1501);
    EXPECT_EQ(snapshot(), before);
    SQLite::Statement check(AppDatabase::instance().connection().database(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.executeStep());
    EXPECT_EQ(check.getColumn(0).getString(), "ok");
    // The restore had backed up the data it was about to replace.
    bool safety = false;
    for (const BackupInfo& info : BackupStore::list())
        safety = safety || (info.reason == BackupReason::restore && info.counts.at(QStringLiteral("Plans")) == 1501);
    EXPECT_TRUE(safety);
}
