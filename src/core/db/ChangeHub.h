#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>

namespace orbit {

// Process-wide meeting point of table changes. Connections on any thread report the tables their
// committed writes touched; the hub hands the union to the UI thread at most once per event-loop turn.
class ChangeHub : public QObject {
    Q_OBJECT
public:
    static ChangeHub& instance();

    // Thread-safe.
    void notify(const QSet<QString>& tables);
    // Counts the notifications so far (thread-safe): a result read on another thread is current only if
    // the count did not move while it was read.
    quint64 generation() const { return generation_.load(); }
    // Delivers what is pending now, on the calling (UI) thread. Tests and the CLI use it.
    void deliverNow();

Q_SIGNALS:
    void tablesChanged(const QSet<QString>& tables);

private:
    ChangeHub();
    void deliver();

    std::mutex mutex_;
    QSet<QString> pending_;
    bool scheduled_ = false;
    std::atomic<quint64> generation_{0};
};

} // namespace orbit
