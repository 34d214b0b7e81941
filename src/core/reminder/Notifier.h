#pragma once

#include <QString>

namespace orbit {

// Shows desktop notifications. The scheduler owns one; tests install a RecordingNotifier.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Prepares the service under the application's name; false when no service answers (the
    // program goes on without notifications and tries again at every show).
    virtual bool initialize() = 0;
    // Shows one silent notification without actions. Not awaited; failures are logged.
    virtual void show(const QString& title, const QString& subtitle, const QString& body) = 0;
};

} // namespace orbit
