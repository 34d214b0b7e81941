#pragma once

#include <QString>

#include <functional>
#include <map>

namespace orbit {

// The program's own way out and in: all synchronised tables as one JSON document.
//
// Format (version 1), UTF-8:
//   {"format": "orbit-export", "version": 1, "schemaVersion": 18, "exportedAt": <ms since the epoch>,
//    "tables": {"Deletion": [...], "PlanCategory": [...], "Plan": [...], "PlanTask": [...],
//               "KbKanban": [...], "KbList": [...], "KbCard": [...], "KbChecklist": [...],
//               "KbChecklistItem": [...], "KbComment": [...], "KbLabel": [...]}}
// Each table is an array of objects whose members are the fields of the record's wire array, by their
// column names ("Id", "LastModified", ...), integers and strings exactly as stored. A deletion is
// {"Type": <record type code>, "Id": "<record id>", "DeletionDate": <ms>}.
//
// An import is merged like a pull: deletions first (each takes its record away), then each record
// where no newer deletion is recorded here or listed in the file, and no local row is as new or newer. The whole file
// is checked before anything is written, and everything is written in one transaction: a malformed or foreign file
// changes nothing.
class DataExchange {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kFormatName = "orbit-export";
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxImportBytes = qint64(1) << 30;

    using Progress = std::function<void(double)>;

    struct ExportResult {
        bool ok = false;
        QString error;
        qint64 records = 0;
    };
    struct ImportResult {
        bool ok = false;
        QString error;
        std::map<QString, qint64> read;   // entries per wire table in the file
        std::map<QString, qint64> merged; // of those, the ones that changed this profile
        qint64 totalRead() const;
        qint64 totalMerged() const;
    };

    // Writes the document to `path` (replaced only once complete), reading one snapshot of the data.
    static ExportResult exportJson(const QString& path, const Progress& progress = {});
    // Merges the document at `path` into this profile's data; a backup of the data is taken first.
    static ImportResult importJson(const QString& path);
};

} // namespace orbit
