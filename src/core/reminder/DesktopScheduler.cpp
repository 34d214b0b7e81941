#include "core/reminder/DesktopScheduler.h"

#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/DBusNotifier.h"
#include "core/reminder/ReminderCron.h"

namespace orbit {

DesktopScheduler::DesktopScheduler() : notifier_(std::make_unique<DBusNotifier>()) {}

DesktopScheduler::~DesktopScheduler() = default;

void DesktopScheduler::initialize() {
    notifier_->initialize();
    ReminderCron::instance();
}

qint64 DesktopScheduler::nextAlarmId() {
    // incrementInt returns the counter after adding one, so the id handed out is one below it. A
    // counter that was absent or 0 yields 0, which is never an alarm id (0 marks a done plan task):
    // take the next value instead, exactly as "absent means start at 1" asks.
    for (;;) {
        const qint64 id = SharedPrefs::instance().incrementInt(QStringLiteral("lastUsedAlarmId")) - 1;
        if (id > 0)
            return id;
    }
}

qint64 DesktopScheduler::scheduleAlarm(qint64 entryId, int entryType, const QDateTime& time) {
    const qint64 alarmId = nextAlarmId();
    AppDatabase::instance().todoEntryDao().upsert(
        TodoEntry::make(alarmId, time.toMSecsSinceEpoch(), entryType, entryId));
    return alarmId;
}

void DesktopScheduler::cancelAlarm(qint64 alarmId) {
    AppDatabase::instance().todoEntryDao().deleteByAlarmId(alarmId);
}

void DesktopScheduler::fireNotification(const QString& body, const QString& subtitle, const QString& title) {
    notifier_->show(title, subtitle, body);
}

void DesktopScheduler::setNotifier(std::unique_ptr<Notifier> notifier) {
    if (notifier)
        notifier_ = std::move(notifier);
}

} // namespace orbit
