#include "core/reminder/AlarmManager.h"

namespace orbit {

AlarmManager& AlarmManager::instance() {
    static AlarmManager manager;
    return manager;
}

void AlarmManager::initialize() {
    scheduler_.initialize();
}

qint64 AlarmManager::setAlarm(qint64 entryId, int entryType, const QDateTime& time) {
    return scheduler_.scheduleAlarm(entryId, entryType, time);
}

void AlarmManager::cancelAlarm(qint64 alarmId) {
    scheduler_.cancelAlarm(alarmId);
}

void AlarmManager::fireNotification(const QString& body, const QString& subtitle, const QString& title) {
    scheduler_.fireNotification(body, subtitle, title);
}

} // namespace orbit
