#pragma once

#include <QString>
#include <QStringList>

namespace orbit {

// The clean-up behind the settings screen's "Start": rows whose parent is gone, and parents left empty,
// are never shown but still travel with every synchronisation. The purges do not depend on one another,
// so one that fails (logged and counted, for the screen to report) does not stop the rest. Runs on any
// thread; each thread has its own connection.
class DataMaintenance {
public:
    struct Report {
        QStringList lines; // the log messages written, in order
        int failedSteps = 0;
        bool ok() const { return failedSteps == 0; }
    };

    static Report run();
    static const QString kLogTag;
};

} // namespace orbit
