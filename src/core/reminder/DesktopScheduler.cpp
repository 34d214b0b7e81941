#include "core/reminder/DesktopScheduler.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/DBusNotifier.h"
#include "core/reminder/ReminderCron.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include <exception>

namespace orbit {

namespace {

// The scheduler may first be reached from the sync worker (arming pulled records); its notifications and
// their answers belong to the UI thread all the same.
void toApplicationThread(QObject* object) {
    if (QCoreApplication* app = QCoreApplication::instance(); app && object->thread() != app->thread())
        object->moveToThread(app->thread());
}

} // namespace

DesktopScheduler::DesktopScheduler() {
    toApplicationThread(this);
    setNotifier(std::make_unique<DBusNotifier>());
}

DesktopScheduler::~DesktopScheduler() = default;

void DesktopScheduler::initialize() {
    notifier_->initialize();
    ReminderCron::instance();
}

qint64 DesktopScheduler::nextAlarmId() {
    return nextAlarmIds(1).front();
}

std::vector<qint64> DesktopScheduler::nextAlarmIds(int count) {
    // incrementInt returns the counter after adding, so the ids handed out are the values below it. A
    // counter that was absent or 0 yields 0, which is never an alarm id (0 marks a done plan task):
    // take the next value instead, exactly as "absent means start at 1" asks.
    std::vector<qint64> ids;
    while (qint64(ids.size()) < count) {
        const qint64 wanted = count - qint64(ids.size());
        const qint64 after = SharedPrefs::instance().incrementInt(QStringLiteral("lastUsedAlarmId"), wanted);
        for (qint64 id = after - wanted; id < after; ++id)
            if (id > 0)
                ids.push_back(id);
    }
    return ids;
}

qint64 DesktopScheduler::scheduleAlarm(qint64 entryId, int entryType, const QDateTime& time) {
    return scheduleAlarms(entryType, {{entryId, time}}).front();
}

std::vector<qint64> DesktopScheduler::scheduleAlarms(int entryType,
                                                     const std::vector<std::pair<qint64, QDateTime>>& entries) {
    if (entries.empty())
        return {};
    const std::vector<qint64> alarmIds = nextAlarmIds(int(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        AppDatabase::instance().todoEntryDao().upsert(
            TodoEntry::make(alarmIds[i], entries[i].second.toMSecsSinceEpoch(), entryType, entries[i].first));
    return alarmIds;
}

void DesktopScheduler::cancelAlarm(qint64 entryId, int entryType) {
    AppDatabase::instance().todoEntryDao().deleteForEntry(entryType, entryId);
}

void DesktopScheduler::fireNotification(const QString& body, const QString& subtitle, const QString& title) {
    notifier_->show({.title = title, .subtitle = subtitle, .body = body});
}

void DesktopScheduler::fireReminder(const Notification& notification) {
    notifier_->show(notification);
}

void DesktopScheduler::snooze(qint64 entryId, int entryType) {
    try {
        AppDatabase::instance().todoEntryDao().upsert(
            TodoEntry::make(TodoEntry::kSnoozeAlarmId, Clock::now() + kSnoozeMs, entryType, entryId));
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("DesktopScheduler"),
               QStringLiteral("snooze() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

void DesktopScheduler::setNotifier(std::unique_ptr<Notifier> notifier) {
    if (!notifier)
        return;
    toApplicationThread(notifier.get());
    notifier_ = std::move(notifier);
    connect(notifier_.get(), &Notifier::snoozeRequested, this, &DesktopScheduler::snooze);
    connect(notifier_.get(), &Notifier::opened, this, &DesktopScheduler::notificationActivated);
    // Asked when a reminder is shown or clicked, not kept current from connectNotify()/disconnectNotify():
    // Qt calls those with its connection lock held, which isSignalConnected() takes again.
    notifier_->setOpeningListener(
        [this] { return isSignalConnected(QMetaMethod::fromSignal(&DesktopScheduler::notificationActivated)); });
}

} // namespace orbit
