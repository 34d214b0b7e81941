#pragma once

#include "core/reminder/Notifier.h"

#include <vector>

namespace orbit {

// Keeps every notification instead of showing it; the user's answers to a kept notification are
// played with snooze() and open().
class RecordingNotifier : public Notifier {
    Q_OBJECT
public:
    bool initialize() override {
        ++initializeCount;
        return true;
    }
    void show(const Notification& notification) override { shown.push_back(notification); }

    void snooze(std::size_t index) { Q_EMIT snoozeRequested(shown.at(index).entryId, shown.at(index).entryType); }
    void open(std::size_t index) { Q_EMIT opened(shown.at(index).entryId, shown.at(index).entryType); }

    std::vector<Notification> shown;
    int initializeCount = 0;
};

} // namespace orbit
