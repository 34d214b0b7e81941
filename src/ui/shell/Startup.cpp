#include "ui/shell/Startup.h"

#include "core/app/GlobalInit.h"
#include "core/backup/BackupService.h"
#include "core/calendar/CalendarEventQuery.h"
#include "core/calendar/CalendarModel.h"
#include "core/db/AppDatabase.h"
#include "core/i18n/LocaleFormat.h"
#include "core/search/SearchIndexer.h"
#include "core/sync/AccountService.h"
#include "core/sync/WorkerPools.h"
#include "ui/calendar/CalendarView.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/RootWindow.h"

#include <QFileInfo>
#include <QScreen>

#include <SQLiteCpp/Exception.h>

namespace orbit {

namespace {

bool isDatabaseError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A failure opening the data file is the file's fault only when the file is there and its folder can be
// written; otherwise no move of the file would help.
StartupProblem classify(const std::exception_ptr& error, bool openingDatabase, const QString& databasePath) {
    if (!openingDatabase && !isDatabaseError(error))
        return StartupProblem::other;
    const QFileInfo file(databasePath);
    if (databasePath.isEmpty() || !file.exists() || !QFileInfo(file.absolutePath()).isWritable())
        return StartupProblem::dataFolder;
    return StartupProblem::dataFile;
}

// What the first frame needs and other cores can prepare while this thread opens the database and builds
// the window. Asked for as soon as the preferences are read, before the first statement on this thread.
void readAhead(const RootWindow& window) {
    // The month's title and its days' names are the first dates the window formats.
    WorkerPools::run([] { LocaleFormat::prepare({LocaleFormat::kYMMMM, LocaleFormat::kYMMMMd}); });
    // Logged in, the window opens on the calendar's month: its page is read on other cores while the window
    // builds itself (fonts, theme, widgets), and the grid finds it read. The limit is an upper bound: the
    // fonts that tell the lines a cell shows are not loaded yet.
    if (AccountService::isLoggedIn()) {
        const QScreen* screen = window.screen();
        CalendarEventQuery::prefetchPage(
            CalendarModel::pageDays(CalendarModel::keptMonth()),
            CalendarView::mostLinesOfTallestCell(screen ? screen->availableGeometry().height() : 0));
    }
}

} // namespace

bool startInterface(RootWindow& window) {
    bool openingDatabase = false;
    try {
        globalInit([&window] { readAhead(window); });
        // Opening the file here, not at the first screen's query, lets an unreadable file be reported
        // on a page of its own instead of failing every screen.
        openingDatabase = true;
        AppDatabase::instance().connection();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logUncaught(error);
        const QString path = AppDatabase::instance().path();
        window.showStartupError(classify(error, openingDatabase, path), path, describeException(error));
        return false;
    }
    // The day's first start keeps a copy; the window does not wait for it.
    BackupService::startDailyBackup();
    // From here on every committed write reaches the search index in the background.
    new SearchIndexer(&window);
    window.showRootView(new AppShell(&window));
    return true;
}

} // namespace orbit
