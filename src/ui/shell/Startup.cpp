#include "ui/shell/Startup.h"

#include "core/app/GlobalInit.h"
#include "core/db/AppDatabase.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/RootWindow.h"

namespace orbit {

bool startInterface(RootWindow& window) {
    try {
        globalInit();
        // Opening the file here, not at the first screen's query, lets an unreadable file be reported
        // on a page of its own instead of failing every screen.
        AppDatabase::instance().connection();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logUncaught(error);
        window.showStartupError(AppDatabase::instance().path(), describeException(error));
        return false;
    }
    window.showRootView(new AppShell(&window));
    return true;
}

} // namespace orbit
