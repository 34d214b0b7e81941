#include "core/reminder/AlarmManager.h"

namespace orbit {

AlarmManager& AlarmManager::instance() {
    static AlarmManager manager;
    return manager;
}

void AlarmManager::initialize() {}

} // namespace orbit
