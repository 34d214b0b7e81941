/*
 * Catches whatever an event handler throws at Qt's central delivery point, so the exception ends
 * that one delivery, reported as unhandled, instead of unwinding through Qt.
 */
#include "ui/shell/OrbitApplication.h"

#include "core/app/GlobalInit.h"

namespace orbit {

OrbitApplication::OrbitApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Orbit"));
    setOrganizationName(QStringLiteral("Orbit"));
}

bool OrbitApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        logUncaught(std::current_exception());
        return false;
    }
}

} // namespace orbit
