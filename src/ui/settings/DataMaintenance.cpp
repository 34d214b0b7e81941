/*
 * Runs a fixed table of purge steps against the database and turns each outcome into one log line.
 * Two small templates decide at compile time whether a data-access object offers the purge, and
 * the loop calls the steps one after another. Each step has its own try block, so a purge that
 * throws is logged as an error and the next one still runs.
 */
#include "ui/settings/DataMaintenance.h"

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

namespace {

// The purges belong to the data-access objects of their tables; a table whose purge is not there yet
// reports -1 instead of failing the build.
template <typename Dao> int purgeOrphans(Dao& dao) {
    // The test depends on the template parameter, so the branch not taken is discarded and never
    // compiled for that Dao. In an ordinary function a missing purgeOrphans() would still be a
    // build error.
    if constexpr (requires { dao.purgeOrphans(); })
        return int(dao.purgeOrphans());
    else
        return -1;
}

template <typename Dao> int purgeChildless(Dao& dao) {
    if constexpr (requires { dao.purgeChildless(); })
        return int(dao.purgeChildless());
    else
        return -1;
}

} // namespace

QStringList DataMaintenance::run() {
    AppDatabase& db = AppDatabase::instance();
    // The array order is the run order. Nothing is purged while the array is built; the lambdas
    // only hold a reference to db, which outlives the loop below.
    const std::pair<const char*, std::function<int()>> steps[] = {
        {"_maintainData() - planDao.purgeChildless() #", [&db] { return purgeChildless(db.planDao()); }},
        {"_maintainData() - planTaskDao.purgeOrphans() #", [&db] { return purgeOrphans(db.planTaskDao()); }},
        {"_maintainData() - kbListDao.purgeOrphans() #", [&db] { return purgeOrphans(db.kbListDao()); }},
        {"_maintainData() - kbCardDao.purgeOrphans() #", [&db] { return purgeOrphans(db.kbCardDao()); }},
        {"_maintainData() - kbChecklistDao.purgeOrphans() #", [&db] { return purgeOrphans(db.kbChecklistDao()); }},
        {"_maintainData() - kbChecklistDao.purgeChildless() #", [&db] { return purgeChildless(db.kbChecklistDao()); }},
        {"_maintainData() - bChecklistItemDao.purgeOrphans() #",
         [&db] { return purgeOrphans(db.kbChecklistItemDao()); }},
        {"_maintainData() - kbCommentDao.purgeOrphans() #", [&db] { return purgeOrphans(db.kbCommentDao()); }},
        {"_maintainData() - kbLabelDao.purgeOrphans() #", [&db] { return purgeOrphans(db.kbLabelDao()); }},
    };
    QStringList written;
    for (const auto& [message, purge] : steps) {
        QString line;
        // The message already ends in "#", so a purge that returns 4 gives "... #4", an absent
        // purge "... #-1", and one that throws "... # error = " with the exception's text.
        try {
            line = QString::fromLatin1(message) + QString::number(purge());
            Log::i(kLogTag, line);
        } catch (const std::exception& error) {
            line = QString::fromLatin1(message) + QStringLiteral(" error = ") + QString::fromUtf8(error.what());
            Log::e(kLogTag, line);
        }
        // Outside the try block, so a failed step adds its line too and the list keeps one entry
        // for each step.
        written << line;
    }
    return written;
}

} // namespace orbit
