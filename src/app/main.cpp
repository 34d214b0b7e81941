#include "core/base/Version.h"
#include "core/db/AppDatabase.h"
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
    orbit::AppDatabase::configureLibrary();
    orbit::OrbitApplication app(argc, argv);
    orbit::RootWindow window;
    window.show();
    orbit::startInterface(window);
    orbit::BenchmarkHooks::install();
    return app.exec();
}
