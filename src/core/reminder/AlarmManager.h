#pragma once

namespace orbit {

// Facade of the reminder scheduler.
class AlarmManager {
public:
    static AlarmManager& instance();
    void initialize();
};

} // namespace orbit
