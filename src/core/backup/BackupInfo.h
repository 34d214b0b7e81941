#pragma once

#include "core/backup/BackupReason.h"

#include <QString>

#include <map>

namespace orbit {

// One backup file in the backups folder.
struct BackupInfo {
    QString name; // file name, e.g. orbit-2026-12-15T12-44-18-123Z-daily.sqlite
    QString path;
    qint64 time = 0; // when it was taken, milliseconds since the epoch
    BackupReason reason = BackupReason::manual;
    qint64 bytes = 0;
    // Rows per synchronised table (SQL table name); empty when the file could not be read.
    std::map<QString, qint64> counts;

    qint64 totalRecords() const {
        qint64 total = 0;
        for (const auto& [table, n] : counts)
            total += n;
        return total;
    }
    bool isDaily() const { return reason == BackupReason::daily; }
};

} // namespace orbit
