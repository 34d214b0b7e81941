#pragma once

#include <QApplication>

namespace orbit {

// Exceptions escaping an event handler are logged with the start-up error line and swallowed, so
// the program keeps running.
class OrbitApplication : public QApplication {
    Q_OBJECT
public:
    OrbitApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace orbit
