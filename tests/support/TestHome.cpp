#include "support/TestHome.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/i18n/SettingsController.h"
#include "core/sync/WorkerPools.h"

#include <QFile>
#include <QThreadPool>

namespace orbit::test {

TestHome::TestHome(bool initServices) {
    hadHome_ = qEnvironmentVariableIsSet("ORBIT_HOME");
    previousHome_ = qgetenv("ORBIT_HOME");
    qputenv("ORBIT_HOME", dir_.path().toUtf8());
    qputenv("ORBIT_SECRET_STORE", "file");
    AppDatabase::reset();
    SettingsController::reset();
    SharedPrefs::reset();
    if (initServices) {
        Log::initialize();
        SharedPrefs::initialize();
    }
}

TestHome::~TestHome() {
    // Work a screen started in the background (a synchronisation fired on opening the main view) still
    // uses the database and preferences; they are torn down only once it has finished.
    QThreadPool::globalInstance()->waitForDone(60000);
    WorkerPools::waitForIdle(60000);
    AppDatabase::reset();
    SettingsController::reset();
    SharedPrefs::reset();
    Log::close();
    if (hadHome_)
        qputenv("ORBIT_HOME", previousHome_);
    else
        qunsetenv("ORBIT_HOME");
}

void TestHome::restart() {
    AppDatabase::reset();
    SettingsController::reset();
    SharedPrefs::reset();
    Log::initialize();
    SharedPrefs::initialize();
}

QString TestHome::logText() const {
    QFile file(dir_.filePath(QStringLiteral("orbit_log.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace orbit::test
