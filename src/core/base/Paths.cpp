/*
 * Works out where files live, reading the environment again on each call. A non-empty ORBIT_HOME
 * takes precedence in all three folder methods; otherwise Qt's standard locations apply. The log
 * and database paths build on documentsDir() and pass its empty result on.
 */
#include "core/base/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace orbit {

QString Paths::homeOverride() {
    return qEnvironmentVariable("ORBIT_HOME");
}

QString Paths::documentsDir() {
    const QString home = homeOverride();
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString Paths::configDir() {
    const QString home = homeOverride();
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // An empty base stays empty; appending to it would give "/Orbit" at the root of the file
    // system.
    return base.isEmpty() ? QString() : base + QStringLiteral("/Orbit");
}

QString Paths::cacheDir() {
    const QString home = homeOverride();
    // A subfolder keeps cached files apart from the documents and preferences, which share the
    // override folder itself.
    if (!home.isEmpty())
        return QDir::cleanPath(home) + QStringLiteral("/cache");
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString Paths::logFile() {
    const QString dir = documentsDir();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/orbit_log.txt");
}

QString Paths::databaseFile() {
    const QString dir = documentsDir();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/orbit_database_2.sqlite");
}

} // namespace orbit
