/*
 * Reads the system clock, so results can jump when the machine's time is set.
 */
#include "ServerClock.h"

#include <chrono>

namespace orbit::server {

int64_t ServerClock::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace orbit::server
