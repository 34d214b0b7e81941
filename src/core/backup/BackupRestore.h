#pragma once

#include "core/backup/BackupInfo.h"

#include <QString>

#include <functional>
#include <optional>

namespace orbit {

// Puts a backup back in place of the data. Runs on the thread whose connection it uses (the sync
// worker in the program, so no synchronisation run overlaps it).
//
// The backup is copied into the live database through SQLite's online backup API in one write
// transaction, not by replacing the file: every thread's open connection then sees the restored data
// at its next statement, and a process killed mid-way leaves the previous database exactly as it
// was (the uncommitted pages in the WAL are discarded when the file is next opened).
class BackupRestore {
public:
    struct Result {
        bool ok = false;
        QString error;                    // one line for the user or the command line
        std::optional<BackupInfo> safety; // the backup of the data the restore replaced
        qint64 records = 0;               // records in the ten synchronised tables now
        int armed = 0;                    // reminders armed for the coming week
    };
    using Progress = std::function<void(double)>;

    // First backs up the current data (refused when that fails), then copies `name` in, re-arms the
    // reminders and resets the synchronisation points, so the next run pulls everything: records
    // changed elsewhere since the backup win by their newer stamps, deletions arrive as deletions.
    static Result restore(const QString& name, const Progress& progress = {});

    // Pages copied per step: the progress moves, and the lock is kept for the whole copy anyway.
    static constexpr int kPagesPerStep = 256;
};

} // namespace orbit
