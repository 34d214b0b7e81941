#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orbit {

// orbit-cli's backup, backups, restore, export and import commands. Each prints what it did on
// standard output and a one-line error on standard error.
class BackupCommands {
public:
    // The command's exit status (0 only on success), or none when `command` is not one of these.
    static std::optional<int> run(const QString& command, const QStringList& args);
    static const char* usage();
};

} // namespace orbit
