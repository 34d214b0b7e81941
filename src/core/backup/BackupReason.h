#pragma once

#include <QString>

#include <optional>

namespace orbit {

// Why a backup was taken. The name is part of the backup's file name, so it never changes.
enum class BackupReason {
    daily,       // the first start of a day
    manual,      // asked for by the user (settings, orbit-cli backup)
    fromScratch, // before "All data from scratch"
    maintenance, // before the data maintenance
    accountDeletion,
    accountSwitch, // before logging in with another account than the one whose data the device holds
    schemaUpgrade,
    restore, // the data a restore replaces
    import,  // the data an import merges into
};

class BackupReasons {
public:
    static QString name(BackupReason reason);
    static std::optional<BackupReason> fromName(const QString& name);
    // The text a screen shows for the reason.
    static QString label(BackupReason reason);
};

} // namespace orbit
