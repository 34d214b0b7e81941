/*
 * Translates a backup reason into the fixed name used in file names, back again, and into a
 * translated label for display. Both name directions search one shared table, so they cannot
 * disagree, while the labels have a switch of their own. A new reason needs an entry in each.
 */
#include "core/backup/BackupReason.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace orbit {

namespace {
// The length is written out and has to grow with the entries. Being local and static, the table is
// built on first use, whatever the start-up order of other files.
const std::array<std::pair<BackupReason, const char*>, 9>& names() {
    static const std::array<std::pair<BackupReason, const char*>, 9> table{{
        {BackupReason::daily, "daily"},
        {BackupReason::manual, "manual"},
        {BackupReason::fromScratch, "before-full-sync"},
        {BackupReason::maintenance, "before-maintenance"},
        {BackupReason::accountDeletion, "before-account-deletion"},
        {BackupReason::accountSwitch, "before-account-switch"},
        {BackupReason::schemaUpgrade, "before-schema-upgrade"},
        {BackupReason::restore, "before-restore"},
        {BackupReason::import, "before-import"},
    }};
    return table;
}
} // namespace

QString BackupReasons::name(BackupReason reason) {
    for (const auto& [value, text] : names())
        if (value == reason)
            return QString::fromLatin1(text);
    // Reached only for a value that has no entry in the table.
    return {};
}

// The match is exact, including case: "before-restore" is found, "Before-Restore" gives none.
std::optional<BackupReason> BackupReasons::fromName(const QString& name) {
    for (const auto& [value, text] : names())
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

QString BackupReasons::label(BackupReason reason) {
    // Without a default label the compiler can warn when a new reason has no text here.
    switch (reason) {
    case BackupReason::daily:
        return QCoreApplication::translate("BackupReasons", "Daily backup");
    case BackupReason::manual:
        return QCoreApplication::translate("BackupReasons", "Backed up by hand");
    case BackupReason::fromScratch:
        return QCoreApplication::translate("BackupReasons", "Before synchronizing all data from scratch");
    case BackupReason::maintenance:
        return QCoreApplication::translate("BackupReasons", "Before the data maintenance");
    case BackupReason::accountDeletion:
        return QCoreApplication::translate("BackupReasons", "Before deleting the account");
    case BackupReason::accountSwitch:
        return QCoreApplication::translate("BackupReasons", "Before logging in with another account");
    case BackupReason::schemaUpgrade:
        return QCoreApplication::translate("BackupReasons", "Before upgrading the database");
    case BackupReason::restore:
        return QCoreApplication::translate("BackupReasons", "Before a restore");
    case BackupReason::import:
        return QCoreApplication::translate("BackupReasons", "Before an import");
    }
    return {};
}

} // namespace orbit
