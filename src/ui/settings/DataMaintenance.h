#pragma once

#include <QString>
#include <QStringList>

namespace orbit {

// The data clean-up of the settings screen: the nine purges of orphan and childless rows, run in order,
// each result written to the log. Runs on any thread (each thread has its own connection).
class DataMaintenance {
public:
    // Runs every purge and returns the log messages written, in order.
    static QStringList run();
    static const QString kLogTag;
};

} // namespace orbit
