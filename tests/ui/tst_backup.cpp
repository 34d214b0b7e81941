// The settings screen's backups section and the restore dialog: backing up, restoring, exporting and
// importing through the buttons a person uses, with the work done in the core off the UI thread.

#include "UiTestSupport.h"

#include "core/backup/BackupStore.h"
#include "core/backup/DataExchange.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanDao.h"
#include "core/sync/WorkerPools.h"
#include "support/PlanRecords.h"
#include "ui/common/SnackBar.h"
#include "ui/settings/BackupSection.h"
#include "ui/settings/RestoreDialog.h"
#include "ui/settings/SettingsView.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

SettingsView* openSettings(AppFixture& fixture) {
    fixture.app->pushNamed(QStringLiteral("/SettingsView"));
    return fixture.screen<SettingsView>();
}

// Fetched from the current screen at each use and not kept, so it must be called only while the
// settings screen is showing.
BackupSection* section(AppFixture& fixture) {
    return fixture.screen<SettingsView>()->backupSection();
}

// Null as soon as something else, or nothing, is the topmost overlay; the tests use this to see
// that the dialog has closed.
RestoreDialog* restoreDialog() {
    return qobject_cast<RestoreDialog*>(OverlayDialog::topmost());
}

// Answers the file dialog with `path` and remembers what it was asked.
struct PickerAnswer {
    // Set by the test and read only when the picker is asked, so it can change between two clicks.
    // The other fields are filled in by the picker.
    QString path;
    // True when the section asked for a file to write, as an export does, and false for one to
    // read.
    bool save = false;
    QString suggested;
    int asked = 0;
};

// The installed picker keeps a reference to `answer`, which must therefore live until cleanup()
// removes the picker.
void answerFileDialogs(PickerAnswer& answer) {
    BackupSection::setFilePickerForTests([&answer](QWidget*, bool save, const QString& suggested, const QString&,
                                                   std::function<void(const QString&)> done) {
        ++answer.asked;
        answer.save = save;
        answer.suggested = suggested;
        // Answers at once, within the click that asked, so tests can check `asked` and `save`
        // right after click() without waiting.
        done(answer.path);
    });
}

// Pool work of the section must end before the home it uses goes.
void waitForCore() {
    // A failed QVERIFY in a helper records the failure but returns only from the helper; the
    // calling test carries on.
    QVERIFY(WorkerPools::waitForIdle(60000));
    // Workers hand their results over as queued events, so idle pools are not enough: these have
    // to be delivered as well.
    QCoreApplication::processEvents();
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void backUpNowShowsTheNewBackup();
    void restoreDialogListsBackupsAndRestoresTheChosenOne();
    void aRefusedRestoreKeepsTheDialogOpenWithTheReason();
    void exportWritesTheChosenFile_data();
    void exportWritesTheChosenFile();
    void importMergesAGoodFileAndRefusesABadOne();
    void leavingTheScreenDuringAnExportIsSafe();
    void keyboardReachAndNames();
    void screenshots();
};

// Runs after each test function, failed ones included. Without it the picker would keep a
// reference to a local variable of a test that has ended.
void TestBackup::cleanup() {
    BackupSection::setFilePickerForTests({});
}

void TestBackup::backUpNowShowsTheNewBackup() {
    AppFixture fixture(true);
    openSettings(fixture);
    BackupSection* backups = section(fixture);
    QTRY_COMPARE(backups->lastBackupLabel()->text(), QStringLiteral("No backup yet."));
    // With no backup listed there is nothing to restore, so the button has to be disabled until
    // the first backup exists.
    QVERIFY(!backups->restoreButton()->isEnabled());
    backups->backupButton()->click();
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("The data is backed up."));
    // The label is refreshed separately from the message, so it gets a wait of its own.
    QTRY_VERIFY(backups->lastBackupLabel()->text().startsWith(QStringLiteral("Last backup: ")));
    QVERIFY(backups->restoreButton()->isEnabled());
    const std::vector<BackupInfo> listed = BackupStore::list();
    QCOMPARE(int(listed.size()), 1);
    QCOMPARE(listed.front().reason, BackupReason::manual);
    waitForCore();
}

void TestBackup::restoreDialogListsBackupsAndRestoresTheChosenOne() {
    AppFixture fixture(true);
    // Plan 100 is in the backup and plan 200 is added after it. A restore must therefore keep the
    // first and remove the second, which tells it apart from a merge.
    addPlan(100, QStringLiteral("Kept"));
    BackupStore::create(BackupReason::daily);
    addPlan(200, QStringLiteral("Added after the backup"));
    openSettings(fixture);
    QTRY_VERIFY(section(fixture)->restoreButton()->isEnabled());
    section(fixture)->restoreButton()->click();
    RestoreDialog* dialog = restoreDialog();
    QVERIFY(dialog);
    // The dialog opens before its list is filled, so the row is waited for before it is read.
    QTRY_COMPARE(dialog->list()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = dialog->list()->topLevelItem(0);
    QCOMPARE(row->text(1), QStringLiteral("Daily backup"));
    // The record count of the backup: only plan 100 existed when it was made.
    QCOMPARE(row->text(2), QStringLiteral("1"));
    QVERIFY(dialog->restoreButton()->isEnabled());

    dialog->restoreButton()->click();
    QTRY_VERIFY(!restoreDialog());
    QTRY_VERIFY(SnackBar::current());
    QVERIFY(SnackBar::current()->text().startsWith(QStringLiteral("The backup is restored.")));
    QVERIFY(AppDatabase::instance().planDao().getOne(100).has_value());
    QVERIFY(!AppDatabase::instance().planDao().getOne(200).has_value());
    // The replaced data was kept as a backup of its own, and the section shows it.
    const std::vector<BackupInfo> listed = BackupStore::list();
    // The daily backup plus the one made by the restore. The newest comes first, and its two
    // records are plans 100 and 200 as they were just before the restore.
    QCOMPARE(int(listed.size()), 2);
    QCOMPARE(listed.front().reason, BackupReason::restore);
    QCOMPARE(listed.front().totalRecords(), 2);
    waitForCore();
}

void TestBackup::aRefusedRestoreKeepsTheDialogOpenWithTheReason() {
    AppFixture fixture(true);
    addPlan(100, QStringLiteral("Current"));
    const BackupInfo backup = BackupStore::create(BackupReason::manual);
    openSettings(fixture);
    QTRY_VERIFY(section(fixture)->restoreButton()->isEnabled());
    section(fixture)->restoreButton()->click();
    RestoreDialog* dialog = restoreDialog();
    QTRY_COMPARE(dialog->list()->topLevelItemCount(), 1);
    // The file is damaged after it was listed.
    {
        // The list already holds this backup, so the damage shows only when the restore reads the
        // file. The block closes the file first, so the new content is on disk by then.
        QFile file(backup.path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no longer a database");
    }
    // The backup does not contain this plan, so finding it afterwards shows that the refused
    // restore left the current data alone.
    addPlan(200, QStringLiteral("Also current"));
    dialog->restoreButton()->click();
    // The wait rests on the click disabling the button until the attempt has ended; only then is
    // the status text final.
    QTRY_VERIFY(dialog->restoreButton()->isEnabled());
    QVERIFY(restoreDialog() == dialog);
    QCOMPARE(dialog->statusLabel()->text(), QStringLiteral("The backup %1 cannot be read.").arg(backup.name));
    QVERIFY(AppDatabase::instance().planDao().getOne(200).has_value());
    dialog->cancelButton()->click();
    QTRY_VERIFY(!restoreDialog());
    waitForCore();
}

// Each row gives the first bytes of the file, so the JSON export must start with its format field
// and no white space before it.
void TestBackup::exportWritesTheChosenFile_data() {
    QTest::addColumn<bool>("ics");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("JSON") << false << ".json" << QByteArray("{\"format\":\"orbit-export\"");
    QTest::newRow("iCalendar") << true << ".ics" << QByteArray("BEGIN:VCALENDAR");
}

void TestBackup::exportWritesTheChosenFile() {
    QFETCH(bool, ics);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, begins);
    AppFixture fixture(true);
    // One plan and one task make up the data. The JSON export counts both, hence 2 items, while
    // the iCalendar export counts 1.
    addPlan(100, QStringLiteral("Spanish"));
    addTask(101, 100, 1767225600000);
    PickerAnswer answer;
    answer.path = fixture.home.file(QStringLiteral("out") + suffix);
    answerFileDialogs(answer);
    openSettings(fixture);
    QPushButton* button = ics ? section(fixture)->exportIcsButton() : section(fixture)->exportJsonButton();
    button->click();
    QCOMPARE(answer.asked, 1);
    QVERIFY(answer.save);
    // The suggested name must carry the suffix of the chosen format; the test then answers with a
    // path of its own in the private home.
    QVERIFY(answer.suggested.startsWith(QStringLiteral("orbit-")) && answer.suggested.endsWith(suffix));
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(),
             ics ? QStringLiteral("Exported 1 item(s).") : QStringLiteral("Exported 2 item(s)."));
    // The export button has to be usable again once the result has been reported.
    QVERIFY(button->isEnabled());
    QFile file(answer.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(begins));
    waitForCore();
}

void TestBackup::importMergesAGoodFileAndRefusesABadOne() {
    AppFixture fixture(true);
    addPlan(100, QStringLiteral("Spanish"));
    const QString good = fixture.home.file(QStringLiteral("good.json"));
    QVERIFY(DataExchange::exportJson(good).ok);
    // The plan is deleted directly from the table after the export, so only the import can bring
    // it back.
    AppDatabase::instance().connection().exec("DELETE FROM Plans");
    const QString bad = fixture.home.file(QStringLiteral("bad.json"));
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The format name is right and only the version is not accepted, so the refusal has to
        // come from the version check and name that version.
        file.write("{\"format\":\"orbit-export\",\"version\":7,\"tables\":{}}");
    }
    PickerAnswer answer;
    answerFileDialogs(answer);
    openSettings(fixture);

    answer.path = bad;
    section(fixture)->importButton()->click();
    QVERIFY(!answer.save);
    QTRY_VERIFY(SnackBar::current());
    QVERIFY2(SnackBar::current()->text().contains(QStringLiteral("format version 7")),
             qPrintable(SnackBar::current()->text()));
    // The plan is still missing, so the refused file has changed nothing. Waiting for the button
    // next makes sure the first import is over before the second starts.
    QVERIFY(!AppDatabase::instance().planDao().getOne(100).has_value());
    QTRY_VERIFY(section(fixture)->importButton()->isEnabled());

    // Removes the old message, so that the text checked next can come only from the second import.
    SnackBar::current()->close();
    answer.path = good;
    section(fixture)->importButton()->click();
    QTRY_VERIFY(SnackBar::current() && SnackBar::current()->text().startsWith(QStringLiteral("Imported")));
    // The good file holds just plan 100, which is the one record that changes.
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Imported: 1 record(s) changed."));
    QVERIFY(AppDatabase::instance().planDao().getOne(100).has_value());
    waitForCore();
}

void TestBackup::leavingTheScreenDuringAnExportIsSafe() {
    AppFixture fixture(true);
    // Several hundred plans give the export some work to do, so that it can still be running when
    // the screen is left.
    for (qint64 id = 1; id <= 300; ++id)
        addPlan(id, QStringLiteral("plan %1").arg(id));
    PickerAnswer answer;
    answer.path = fixture.home.file(QStringLiteral("left.json"));
    answerFileDialogs(answer);
    openSettings(fixture);
    // Becomes null when the section is deleted, which shows that the screen is really gone and not
    // merely covered.
    QPointer<BackupSection> backups = section(fixture);
    backups->exportJsonButton()->click();
    // Clicked directly after the export button, with no event processing by the test in between
    // that would let the result arrive first.
    fixture.screen<SettingsView>()->backButton()->click();
    QTRY_VERIFY(!backups);
    // The export still completes; its result reaches no screen.
    waitForCore();
    QVERIFY(QFile::exists(answer.path));
    // Another message, or none at all, is fine; only the export's own message must not appear
    // after the screen has gone.
    QVERIFY(!SnackBar::current() || !SnackBar::current()->text().startsWith(QStringLiteral("Exported")));
}

void TestBackup::keyboardReachAndNames() {
    AppFixture fixture(true);
    // With a backup present the restore button is enabled. A disabled one would be left out of the
    // check, and the dialog could not be opened either.
    BackupStore::create(BackupReason::manual);
    openSettings(fixture);
    QTRY_VERIFY(section(fixture)->restoreButton()->isEnabled());
    const QString sectionProblems = checkKeyboardAndNames(section(fixture));
    QVERIFY2(sectionProblems.isEmpty(), qPrintable(sectionProblems));
    section(fixture)->restoreButton()->click();
    RestoreDialog* dialog = restoreDialog();
    QTRY_COMPARE(dialog->list()->topLevelItemCount(), 1);
    const QString dialogProblems = checkKeyboardAndNames(dialog);
    QVERIFY2(dialogProblems.isEmpty(), qPrintable(dialogProblems));
    // Enter on the chosen row restores it.
    dialog->list()->setFocus();
    // The test selects no row itself, so this also relies on the dialog having a current row once
    // its list is filled.
    QTest::keyClick(dialog->list(), Qt::Key_Return);
    QTRY_VERIFY(!restoreDialog());
    // The manual backup made above and the one that the restore makes of the data it replaces.
    QTRY_COMPARE(int(BackupStore::list().size()), 2);
    waitForCore();
}

void TestBackup::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    addPlan(100, QStringLiteral("Spanish"));
    BackupStore::create(BackupReason::daily);
    BackupStore::create(BackupReason::maintenance);
    BackupStore::create(BackupReason::accountSwitch);
    openSettings(fixture);
    // Looks the settings screen up on each call because it runs once for every variant. The wait
    // lets the backup list load, so the picture does not show the section in its empty state.
    auto showSection = [&] {
        SettingsView* settings = fixture.screen<SettingsView>();
        QTRY_VERIFY(settings->backupSection()->restoreButton()->isEnabled());
        // The section may lie outside the visible part of the scrolled settings, where the picture
        // would miss it.
        if (auto* scroll = settings->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(settings->backupSection());
    };
    screenshotAllVariants(fixture, QStringLiteral("settings_backups"), showSection);
    screenshotAllVariants(fixture, QStringLiteral("restore_dialog"), [&] {
        showSection();
        fixture.screen<SettingsView>()->backupSection()->restoreButton()->click();
        // The three backups created above; the picture is taken only after all the rows are there.
        QTRY_COMPARE(restoreDialog()->list()->topLevelItemCount(), 3);
    });
    waitForCore();
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
