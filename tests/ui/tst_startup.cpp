#include "core/base/Log.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/RootWindow.h"
#include "ui/shell/Startup.h"
#include "support/TestHome.h"

#include <QFile>
#include <QLabel>
#include <QtTest>

using namespace orbit;

// The start-up sequence as the program runs it: services in order, then the root view or, when the
// data file cannot be used, a page that says so and where the file is.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { qputenv("ORBIT_SECRET_STORE", "file"); }

    void aHealthyHomeShowsTheRootView() {
        test::TestHome home(false);
        RootWindow window;
        QVERIFY(startInterface(window));
        QVERIFY(qobject_cast<AppShell*>(window.centralWidget()));
        QCOMPARE(window.minimumSize(), QSize(1280, 720));
        QCOMPARE(window.size(), QSize(1280, 720));
        QVERIFY(QFile::exists(home.file("orbit_database_2.sqlite")));
    }

    void aFileThatIsNotADatabaseIsReportedAndKept() {
        test::TestHome home(false);
        const QString path = home.file("orbit_database_2.sqlite");
        const QByteArray garbage("this is not a database, it is a shopping list\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        RootWindow window;
        QVERIFY(!startInterface(window));
        QVERIFY(!qobject_cast<AppShell*>(window.centralWidget()));
        auto* detail = window.findChild<QLabel*>(QStringLiteral("startupErrorDetail"));
        QVERIFY(detail);
        QVERIFY(detail->text().contains(path));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("startupErrorTitle")));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);

        const QString log = home.logText();
        QCOMPARE(log.count(QStringLiteral(" (E) main : error = ")), 1);
        // The entry, stack included, is one line of the log.
        const QStringList lines = log.split(QLatin1Char('\n'));
        const auto entry = std::find_if(lines.begin(), lines.end(),
                                        [](const QString& line) { return line.contains(QStringLiteral(" (E) main : ")); });
        QVERIFY(entry != lines.end());
        QVERIFY(entry->contains(QStringLiteral("file is not a database, stack = #0 ")));
    }

    void anUnusableDocumentsFolderStillStartsTheWindow() {
        test::TestHome home(false);
        // A folder below a plain file can never be created, whoever runs the test.
        QFile blocker(home.file("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("ORBIT_HOME", home.file("blocker/home").toUtf8());
        RootWindow window;
        QVERIFY(!startInterface(window));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("startupErrorTitle")));
        QVERIFY(!Log::isOpen());
        QVERIFY(!QFile::exists(home.file("blocker/home/orbit_log.txt")));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
