/*
 * Gathers table names from writing threads into one set under a mutex; the first report queues
 * deliver() and later ones join it until the set is swapped out and emitted.
 */
#include "core/db/ChangeHub.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace orbit {

ChangeHub::ChangeHub() {
    // Created by whichever thread wrote first; deliveries belong on the application's thread.
    if (auto* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

ChangeHub& ChangeHub::instance() {
    static ChangeHub* hub = new ChangeHub(); // never destroyed: connections may report until exit
    return *hub;
}

void ChangeHub::notify(const QSet<QString>& tables) {
    if (tables.isEmpty())
        return;
    ++generation_;
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        pending_.unite(tables);
        if (!scheduled_) {
            scheduled_ = true;
            schedule = true;
        }
    }
    if (schedule)
        QMetaObject::invokeMethod(this, &ChangeHub::deliver, Qt::QueuedConnection);
}

void ChangeHub::deliverNow() {
    deliver();
}

void ChangeHub::deliver() {
    QSet<QString> tables;
    {
        std::lock_guard lock(mutex_);
        tables.swap(pending_);
        scheduled_ = false;
    }
    // The lock is released first, so a slot may call notify() again; the set is empty when
    // deliverNow() ran before the queued call.
    if (!tables.isEmpty())
        Q_EMIT tablesChanged(tables);
}

} // namespace orbit
