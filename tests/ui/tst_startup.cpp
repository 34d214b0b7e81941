#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/sync/WorkerPools.h"
#include "support/TestHome.h"
#include "ui/common/FontConfigWarmUp.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/RootWindow.h"
#include "ui/shell/Startup.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QtTest>

using namespace orbit;

// The start-up sequence as the program runs it: services in order, then the root view or, when a step
// fails, a page that says what failed: the data file (and where it is), its folder, or something else.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so the variable is set
    // before any start-up code can read it.
    void init() { qputenv("ORBIT_SECRET_STORE", "file"); }

    void aHealthyHomeShowsTheRootView() {
        test::TestHome home(false);
        RootWindow window;
        QVERIFY(startInterface(window));
        // The cast gives null for a missing central widget as well as for one of another type, so
        // this one check covers both.
        QVERIFY(qobject_cast<AppShell*>(window.centralWidget()));
        QCOMPARE(window.minimumSize(), QSize(1280, 720));
        QCOMPARE(window.size(), QSize(1280, 720));
        // The next test plants its bad file under this same name, so this check also ties that
        // test to the path start-up really uses.
        QVERIFY(QFile::exists(home.file("orbit_database_2.sqlite")));
    }

    void aFileThatIsNotADatabaseIsReportedAndKept_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged out") << false;
        // The start then hands the month's page to workers before this thread opens the file.
        QTest::newRow("logged in, the page read ahead") << true;
    }

    void aFileThatIsNotADatabaseIsReportedAndKept() {
        QFETCH(bool, loggedIn);
        test::TestHome home(false);
        if (loggedIn) {
            SharedPrefs::initialize();
            SharedPrefs::instance().setUid(QStringLiteral("u1@example.com"));
            SharedPrefs::instance().setLoginToken(QStringLiteral("token-1"));
        }
        const QString path = home.file("orbit_database_2.sqlite");
        const QByteArray garbage("this is not a database, it is a shopping list\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        RootWindow window;
        QVERIFY(!startInterface(window));
        QVERIFY(WorkerPools::waitForIdle(30000)); // what the workers did to the file is checked too
        QVERIFY(!qobject_cast<AppShell*>(window.centralWidget()));
        auto* detail = window.findChild<QLabel*>(QStringLiteral("startupErrorDetail"));
        QVERIFY(detail);
        QVERIFY(detail->text().contains(path));
        QCOMPARE(detail->text(), page(kFileAdvice).arg(path));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("startupErrorTitle"))->text(), page(kFileTitle));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("startupErrorReason"))
                    ->text()
                    .contains(QStringLiteral("file is not a database")));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);

        const QString log = home.logText();
        QCOMPARE(log.count(QStringLiteral(" (E) main : error = ")), 1);
        // The entry, stack included, is one line of the log.
        const QStringList lines = log.split(QLatin1Char('\n'));
        const auto entry = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.contains(QStringLiteral(" (E) main : "));
        });
        QVERIFY(entry != lines.end());
        QVERIFY(entry->contains(QStringLiteral("file is not a database, stack = #0 ")));
    }

    // The font reader started at the top of main ends whichever way the start goes: dropped before the
    // application was announced (a start that fails early), or waited for after it filled Qt's font database.
    // A reader left waiting would hang the test here.
    void theFontReaderEndsEitherWay() {
        {
            const FontConfigWarmUp unannounced;
            QTest::qSleep(50); // long enough for the reader to be waiting when it is told to stop
        }
        FontConfigWarmUp reader;
        reader.applicationCreated();
        FontConfigWarmUp::await();
        FontConfigWarmUp::await(); // a second wait finds nothing to wait for
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")));
    }

    void anUnusableDocumentsFolderStillStartsTheWindow() {
        test::TestHome home(false);
        // A folder below a plain file can never be created, whoever runs the test.
        QFile blocker(home.file("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Replaces whatever value was there, and must come before startInterface() so that
        // start-up looks below the plain file.
        qputenv("ORBIT_HOME", home.file("blocker/home").toUtf8());
        RootWindow window;
        QVERIFY(!startInterface(window));
        // No data file exists there to be moved: the page names the folder instead.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("startupErrorTitle"))->text(), page(kFolderTitle));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("startupErrorDetail"))->text(),
                 page(kFolderAdvice).arg(home.file("blocker/home/orbit_database_2.sqlite")));
        // The log belongs in the same unusable folder, so the error page has to appear without an
        // open log.
        QVERIFY(!Log::isOpen());
        QVERIFY(!QFile::exists(home.file("blocker/home/orbit_log.txt")));
    }

    void thePageSaysWhatFailed_data() {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<bool>("advisesMovingTheFile");
        // The enum travels as int, a type Qt's meta-type system already knows, and is cast back in
        // the test.
        QTest::newRow("data file") << int(StartupProblem::dataFile) << kFileTitle << kFileAdvice << true;
        QTest::newRow("data folder") << int(StartupProblem::dataFolder) << kFolderTitle << kFolderAdvice << false;
        QTest::newRow("another service") << int(StartupProblem::other) << kOtherTitle << kOtherAdvice << false;
    }

    void thePageSaysWhatFailed() {
        QFETCH(int, problem);
        QFETCH(QString, title);
        QFETCH(QString, advice);
        QFETCH(bool, advisesMovingTheFile);
        QCOMPARE(advice.contains(QStringLiteral("move it away")), advisesMovingTheFile);
        const QString path = QStringLiteral("/home/someone/Documents/orbit_database_2.sqlite");
        const QString reason = QStringLiteral("std::runtime_error: <b>keyring</b> is locked");
        RootWindow window;
        window.showStartupError(StartupProblem(problem), path, reason);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("startupErrorTitle"))->text(), page(title));
        const QString detail = window.findChild<QLabel*>(QStringLiteral("startupErrorDetail"))->text();
        // The advice for other failures has no %1; calling arg() on it would only print a Qt
        // warning, so the path is filled in just where a place for it exists.
        QCOMPARE(detail, advice.contains(QStringLiteral("%1")) ? page(advice).arg(path) : page(advice));
        auto* shownReason = window.findChild<QLabel*>(QStringLiteral("startupErrorReason"));
        QCOMPARE(shownReason->text(), reason);
        // text() returns the same string in either format, so only this shows that the <b> in the
        // reason is displayed as typed and not turned into bold.
        QCOMPARE(shownReason->textFormat(), Qt::PlainText);
    }

private:
    // The page in the language the run chose; the sources tell which message was picked.
    static QString page(const QString& source) {
        // The context has to match the one the window's texts are filed under; when no translation
        // is found, translate() returns the source itself.
        return QCoreApplication::translate("orbit::RootWindow", source.toUtf8().constData());
    }
    // These sources double as translation keys, so they must match the window's own texts letter
    // for letter.
    static inline const QString kFileTitle = QStringLiteral("The data file cannot be opened.");
    static inline const QString kFileAdvice =
        QStringLiteral("Orbit keeps your data in %1. The file was left as it is; move it away or restore a backup, "
                       "then start Orbit again.");
    static inline const QString kFolderTitle = QStringLiteral("The data folder cannot be used.");
    static inline const QString kFolderAdvice =
        QStringLiteral("Orbit keeps your data in %1, but no file can be created or written there. Check that the "
                       "folder exists and that you may write to it, then start Orbit again.");
    static inline const QString kOtherTitle = QStringLiteral("Orbit could not start.");
    static inline const QString kOtherAdvice =
        QStringLiteral("Your data file was not the cause. The reason is below; please start Orbit again.");
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
