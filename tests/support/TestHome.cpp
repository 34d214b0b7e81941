#include "support/TestHome.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/i18n/SettingsController.h"

#include <QFile>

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
        Log::initalize();
        SharedPrefs::initialize();
    }
}

TestHome::~TestHome() {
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
    Log::initalize();
    SharedPrefs::initialize();
}

QString TestHome::logText() const {
    QFile file(dir_.filePath(QStringLiteral("orbit_log.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace orbit::test
