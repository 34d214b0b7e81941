#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace orbit {

// Every "now" of the program comes from here, so tests can pin time with FakeClock.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the Unix epoch, rounded toward negative infinity.
    virtual qint64 nowMs() const;

    static const Clock& instance();
    // Installs a clock for the whole process; nullptr restores the system clock. Not owned.
    static void setInstance(const Clock* clock);

    static qint64 now() { return instance().nowMs(); }
    static QDateTime nowLocal() { return QDateTime::fromMSecsSinceEpoch(now()); }
};

} // namespace orbit
