#include "ui/shell/OrbitApplication.h"
#include "ui/shell/RootWindow.h"
#include "ui/shell/Startup.h"

int main(int argc, char** argv) {
    orbit::OrbitApplication app(argc, argv);
    orbit::RootWindow window;
    window.show();
    orbit::startInterface(window);
    return app.exec();
}
