#include "core/base/Version.h"
#include "core/db/AppDatabase.h"
#include "ui/common/FontConfigWarmUp.h"
#include "ui/shell/BenchmarkHooks.h"
#include "ui/shell/OrbitApplication.h"
#include "ui/shell/RootWindow.h"
#include "ui/shell/Startup.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before the window system is touched, so it works on a console and over ssh too.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("orbit %s+%s\n", orbit::version::kVersion, orbit::version::kBuildNumber);
        return 0;
    }
    // Before anything else: the thread has the time the program takes to reach its first text.
    orbit::FontConfigWarmUp fontConfig;
    orbit::AppDatabase::configureLibrary();
    orbit::OrbitApplication app(argc, argv);
    fontConfig.applicationCreated();
    orbit::RootWindow window;
    window.show();
    orbit::startInterface(window);
    orbit::BenchmarkHooks::install();
    const int code = app.exec();
    // The reading thread may use the application object, so it ends first.
    orbit::FontConfigWarmUp::await();
    return code;
}
