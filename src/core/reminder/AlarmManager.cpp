#include "core/reminder/AlarmManager.h"

#include "core/base/SharedPrefs.h"

namespace orbit {

AlarmManager& AlarmManager::instance() {
    static AlarmManager manager;
    return manager;
}

void AlarmManager::initialize() {}

qint64 AlarmManager::setAlarm(qint64, int, const QDateTime&) {
    return SharedPrefs::instance().incrementInt(QStringLiteral("lastUsedAlarmId"));
}

void AlarmManager::cancelAlarm(qint64) {}

void AlarmManager::fireNotification(const QString&, const QString&, const QString&) {}

} // namespace orbit
