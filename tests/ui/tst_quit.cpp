// Closing the window while a synchronisation waits on the service: the program's event loop ends, the
// run is abandoned at once instead of waiting out the service's time-outs, and nothing of it is stored
// as done.

#include "UiTestSupport.h"

#include "core/base/SharedPrefs.h"
#include "core/sync/AccountService.h"
#include "core/sync/HttpClient.h"
#include "core/sync/SyncHelper.h"
#include "core/sync/SyncPoints.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

class TestQuit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closingTheWindowDuringASyncAbandonsIt();
};

void TestQuit::closingTheWindowDuringASyncAbandonsIt() {
    TestHome home;
    // A service that takes the connection and never answers: the run's first request waits there.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held << socket;
    });
    ServerGateway::setInstance(nullptr);
    HttpClient::instance().setBaseUrl(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort())));
    SystemColorScheme::instance().overrideForTest(false);
    SettingsController::initialize();
    logIn();
    SyncPoints stored;
    stored.setSyncPoint(QStringLiteral("Plan"), 123);
    stored.store();

    RootWindow window;
    // Opening the main view starts a synchronisation.
    window.showRootView(new AppShell(&window));
    window.show();
    QTRY_VERIFY(!held.isEmpty());
    QVERIFY(AccountService::instance().isSyncing());

    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, &window, &QWidget::close);
    // Returns once the window is closed and the application has ended its background work.
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!SyncHelper::instance().isSyncing());
    QVERIFY(HttpClient::instance().isShutDown());
    QCOMPARE(*SyncPoints::loadSyncPoints(), stored);
    const QString log = home.logText();
    QVERIFY2(log.contains(QStringLiteral("(E) SyncHelper : Failed with the synchronisation was abandoned")),
             qPrintable(log));
    // The run went no further than the request it was waiting on.
    QCOMPARE(held.size(), 1);
    QVERIFY(!log.contains(QStringLiteral("pushDataChange")));
    HttpClient::initialize();
}

QTEST_MAIN(TestQuit)
#include "tst_quit.moc"
