#pragma once

#include "core/reminder/Notifier.h"

#include <vector>

namespace orbit {

// Keeps every notification instead of showing it.
class RecordingNotifier : public Notifier {
public:
    struct Shown {
        QString title;
        QString subtitle;
        QString body;
        bool operator==(const Shown&) const = default;
    };

    bool initialize() override {
        ++initializeCount;
        return true;
    }
    void show(const QString& title, const QString& subtitle, const QString& body) override {
        shown.push_back({title, subtitle, body});
    }

    std::vector<Shown> shown;
    int initializeCount = 0;
};

} // namespace orbit
