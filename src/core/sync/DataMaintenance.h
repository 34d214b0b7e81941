#pragma once

#include <QString>
#include <QStringList>

namespace orbit {

// The data clean-up of the settings screen: the nine purges of orphan and childless rows, run in order
// and each to its end, every result written to the log. A purge that fails is logged and counted; the
// ones after it still run. Runs on any thread (each thread has its own connection).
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
