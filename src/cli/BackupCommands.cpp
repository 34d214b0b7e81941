/*
 * Runs the backup subcommands of orbit-cli. BackupCommands::run picks a handler by command name
 * and argument count; the handler calls the backup classes, prints its result to standard output
 * and returns the exit status. Failures go through fail to standard error, with status 1 for a
 * failed operation and 2 for bad export arguments. A call that matches no command gives nullopt,
 * which leaves the answer to the caller.
 */
#include "cli/BackupCommands.h"

#include "core/backup/BackupRestore.h"
#include "core/backup/BackupService.h"
#include "core/backup/BackupStore.h"
#include "core/backup/DataExchange.h"

#include <QDateTime>
#include <QFileInfo>

#include <iostream>

namespace orbit {

namespace {

// simplified turns line breaks and runs of spaces into single spaces, so an error stays on one
// line. Returning the status lets handlers write return fail(...).
int fail(const QString& message, int status = 1) {
    std::cerr << "orbit-cli: " << message.simplified().toStdString() << std::endl;
    return status;
}

// Shown in the machine's own time zone: 0 prints as 1970-01-01 01:00:00 where local time was one
// hour ahead of UTC.
QString localTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int runBackup() {
    const BackupInfo info = BackupStore::create(BackupReason::manual);
    std::cout << info.name.toStdString() << std::endl;
    return 0;
}

int runList() {
    for (const BackupInfo& info : BackupStore::list()) {
        std::cout << info.name.toStdString() << "  " << localTime(info.time).toStdString() << "  "
                  << BackupReasons::name(info.reason).toStdString() << "  ";
        // No counts at all marks a backup whose contents could not be read; it is still listed,
        // with its name and size.
        if (info.counts.empty())
            std::cout << "unreadable";
        else
            std::cout << info.totalRecords() << " records";
        std::cout << "  " << info.bytes << " bytes" << std::endl;
    }
    return 0;
}

int runRestore(const QString& name) {
    const BackupRestore::Result result = BackupRestore::restore(name);
    if (!result.ok)
        return fail(result.error);
    // safety is dereferenced without a check, so a result with ok set must carry the backup made
    // before the restore.
    std::cout << "Restored " << name.toStdString() << ": " << result.records << " records, " << result.armed
              << " reminders armed; the previous data is in " << result.safety->name.toStdString() << std::endl;
    return 0;
}

int runExport(const QStringList& args) {
    // Stays empty until a format is given, so a missing one can be told from a chosen one.
    // Arguments may come in any order, and a repeated option replaces the earlier value.
    std::optional<BackupService::ExportFormat> format;
    QString output;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--json") || arg == QLatin1String("--ics")) {
            // --json and --ics are short forms of --format json and --format ics.
            format =
                arg == QLatin1String("--ics") ? BackupService::ExportFormat::ics : BackupService::ExportFormat::json;
        } else if (arg == QLatin1String("--format") && i + 1 < args.size()) {
            // Takes the value and moves past it. An option in last place has no value, fails the
            // size check above and is reported as a bad argument.
            const QString value = args[++i];
            if (value == QLatin1String("json"))
                format = BackupService::ExportFormat::json;
            else if (value == QLatin1String("ics"))
                format = BackupService::ExportFormat::ics;
            else
                return fail(QStringLiteral("export: unknown format \"%1\" (json or ics)").arg(value), 2);
        } else if (arg == QLatin1String("--output") && i + 1 < args.size()) {
            output = args[++i];
        } else {
            return fail(QStringLiteral("export: bad argument \"%1\"").arg(arg), 2);
        }
    }
    if (!format || output.isEmpty())
        return fail(QStringLiteral("export needs --format json|ics and --output FILE"), 2);
    // The path is made absolute against the current directory, while the message below repeats it
    // as the user typed it.
    const BackupService::ExportOutcome outcome = BackupService::exportTo(*format, QFileInfo(output).absoluteFilePath());
    if (!outcome.ok)
        return fail(outcome.error);
    std::cout << "Exported " << outcome.count
              << (*format == BackupService::ExportFormat::ics ? " items to " : " records to ") << output.toStdString()
              << std::endl;
    return 0;
}

int runImport(const QString& path) {
    const DataExchange::ImportResult result = DataExchange::importJson(QFileInfo(path).absoluteFilePath());
    if (!result.ok)
        return fail(result.error);
    // The two totals can differ, since an entry that was read is not necessarily merged.
    std::cout << "Imported " << path.toStdString() << ": " << result.totalRead() << " entries read, "
              << result.totalMerged() << " merged" << std::endl;
    return 0;
}

} // namespace

const char* BackupCommands::usage() {
    return R"(  backup                   back up the data now (SQLite's online backup) into the backups folder
  backups                  list the backups: name, local time, reason, records, size
  restore NAME             back up the current data, then restore the backup NAME (see backups)
  export --format json|ics --output FILE
                           all synchronised tables as JSON, or the dated items as iCalendar
  import FILE              merge a JSON export into this profile (newer wins, deletions apply)
)";
}

// A known name with the wrong number of arguments also gives nullopt: restore without a name is
// treated like an unknown command.
std::optional<int> BackupCommands::run(const QString& command, const QStringList& args) {
    if (command == QLatin1String("backup") && args.isEmpty())
        return runBackup();
    if (command == QLatin1String("backups") && args.isEmpty())
        return runList();
    if (command == QLatin1String("restore") && args.size() == 1)
        return runRestore(args[0]);
    // No count check here, because runExport examines its own arguments and can say which one is
    // wrong.
    if (command == QLatin1String("export"))
        return runExport(args);
    if (command == QLatin1String("import") && args.size() == 1)
        return runImport(args[0]);
    return std::nullopt;
}

} // namespace orbit
