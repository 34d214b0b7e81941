#include "core/app/GlobalInit.h"
#include "core/db/AppDatabase.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/OrbitApplication.h"
#include "ui/shell/RootWindow.h"

int main(int argc, char** argv) {
    orbit::OrbitApplication app(argc, argv);
    orbit::RootWindow window;
    window.show();
    try {
        orbit::gloablInit();
        // Opening the file here, not at the first screen's query, lets an unreadable file be reported
        // on a page of its own instead of failing every screen.
        orbit::AppDatabase::instance().connection();
    } catch (...) {
        orbit::logUncaught(std::current_exception());
        window.showStartupError(orbit::AppDatabase::instance().path(), orbit::describeException(std::current_exception()));
        return app.exec();
    }
    window.showRootView(new orbit::MyApp(&window));
    return app.exec();
}
