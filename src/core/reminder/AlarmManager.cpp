/*
 * Gives the program one shared entry point for reminders. The calls pass straight to the scheduler
 * it owns, which keeps pending reminders in the database; only armPulledRecords() adds handling of
 * its own.
 */
#include "core/reminder/AlarmManager.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/reminder/WeekArming.h"

#include <exception>

namespace orbit {

AlarmManager& AlarmManager::instance() {
    // Built at the first call; the language guarantees a single construction even when several
    // threads arrive together.
    static AlarmManager manager;
    return manager;
}

void AlarmManager::initialize() {
    scheduler_.initialize();
}

qint64 AlarmManager::setAlarm(qint64 entryId, int entryType, const QDateTime& time) {
    return scheduler_.scheduleAlarm(entryId, entryType, time);
}

std::vector<qint64> AlarmManager::setAlarms(int entryType, const std::vector<std::pair<qint64, QDateTime>>& entries) {
    return scheduler_.scheduleAlarms(entryType, entries);
}

void AlarmManager::cancelAlarm(qint64 entryId, int entryType) {
    scheduler_.cancelAlarm(entryId, entryType);
}

void AlarmManager::fireNotification(const QString& body, const QString& subtitle, const QString& title) {
    scheduler_.fireNotification(body, subtitle, title);
}

void AlarmManager::armPulledRecords() {
    // Covers the whole arming pass, so a failure partway ends the pass and is logged instead of
    // reaching the caller.
    try {
        WeekArming::armMissing(Clock::now());
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("AlarmManager"),
               QStringLiteral("armPulledRecords() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

} // namespace orbit
