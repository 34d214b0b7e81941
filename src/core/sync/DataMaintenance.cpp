/*
 * Takes a backup, then runs nine purges one after another on the shared database and gathers a
 * report. A table pairs each log message with the function that deletes rows and returns their
 * number, so another purge needs only another row there. The loop turns each outcome, count or
 * error, into one line that is both logged and kept in the report.
 */
#include "core/sync/DataMaintenance.h"

#include "core/backup/BackupStore.h"
#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"

#include <functional>

namespace orbit {

const QString DataMaintenance::kLogTag = QStringLiteral("_SettingsViewState");

DataMaintenance::Report DataMaintenance::run() {
    // The purges delete for good; what they take stays in a backup.
    BackupStore::createLogged(BackupReason::maintenance);
    AppDatabase& db = AppDatabase::instance();
    // The lambdas hold db by reference and delete nothing until the loop below calls them.
    const std::pair<const char*, std::function<int()>> steps[] = {
        {"_maintainData() - planDao.purgeChildless() #", [&db] { return db.planDao().purgeChildless(); }},
        {"_maintainData() - planTaskDao.purgeOrphans() #", [&db] { return db.planTaskDao().purgeOrphans(); }},
        {"_maintainData() - kbListDao.purgeOrphans() #", [&db] { return db.kbListDao().purgeOrphans(); }},
        {"_maintainData() - kbCardDao.purgeOrphans() #", [&db] { return db.kbCardDao().purgeOrphans(); }},
        {"_maintainData() - kbChecklistDao.purgeOrphans() #", [&db] { return db.kbChecklistDao().purgeOrphans(); }},
        {"_maintainData() - kbChecklistDao.purgeChildless() #", [&db] { return db.kbChecklistDao().purgeChildless(); }},
        {"_maintainData() - bChecklistItemDao.purgeOrphans() #",
         [&db] { return db.kbChecklistItemDao().purgeOrphans(); }},
        {"_maintainData() - kbCommentDao.purgeOrphans() #", [&db] { return db.kbCommentDao().purgeOrphans(); }},
        {"_maintainData() - kbLabelDao.purgeOrphans() #", [&db] { return db.kbLabelDao().purgeOrphans(); }},
    };
    Report report;
    for (const auto& [message, purge] : steps) {
        QString line;
        try {
            // A purge that returns 3 gives a line ending in "#3". If it throws, line is still
            // empty and the handler builds it anew, ending in "# error = " and the exception's
            // text.
            line = QString::fromLatin1(message) + QString::number(purge());
            Log::i(kLogTag, line);
        } catch (const std::exception& error) {
            line = QString::fromLatin1(message) + QStringLiteral(" error = ") + QString::fromUtf8(error.what());
            Log::e(kLogTag, line);
            ++report.failedSteps;
        }
        // Reached after success and failure alike, so a failed step keeps its place among the
        // lines.
        report.lines << line;
    }
    return report;
}

} // namespace orbit
