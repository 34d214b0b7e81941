#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

namespace orbit {

// What one desktop notification says, and the record it reminds of (entry type and id as in TodoEntries;
// type 0 for a notification of no record).
struct Notification {
    QString title{};
    QString subtitle{};
    QString body{};
    int entryType = 0;
    qint64 entryId = 0;

    bool remindsOfRecord() const { return entryType != 0; }
    bool operator==(const Notification&) const = default;
};

// Shows desktop notifications. The scheduler owns one; tests install a RecordingNotifier.
// A notifier whose service offers buttons gives a reminder a snooze button and, while someone listens
// for activations (setOffersOpening), makes a click on it open the record; both come back as signals.
class Notifier : public QObject {
    Q_OBJECT
public:
    // Prepares the service under the application's name; false when no service answers (the
    // program goes on without notifications and tries again at every show).
    virtual bool initialize() = 0;
    // Shows one silent notification. Not awaited; failures are logged.
    virtual void show(const Notification& notification) = 0;
    // Whether a click on a reminder is reported by opened(): while `listening` says someone listens.
    // Without a listener a click does nothing, so it is not offered.
    void setOpeningListener(std::function<bool()> listening) { listening_ = std::move(listening); }
    bool offersOpening() const { return listening_ && listening_(); }

Q_SIGNALS:
    // The user asked to be reminded of this record again a little later.
    void snoozeRequested(qint64 entryId, int entryType);
    // The user clicked the reminder of this record.
    void opened(qint64 entryId, int entryType);

private:
    std::function<bool()> listening_;
};

} // namespace orbit
