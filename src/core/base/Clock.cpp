#include "core/base/Clock.h"

#include <atomic>
#include <chrono>

namespace orbit {

namespace {
Clock systemClock;
std::atomic<const Clock*> current{&systemClock};
} // namespace

qint64 Clock::nowMs() const {
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Floor division keeps times before the epoch rounding toward negative infinity.
    return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

const Clock& Clock::instance() {
    return *current.load(std::memory_order_acquire);
}

void Clock::setInstance(const Clock* clock) {
    current.store(clock ? clock : &systemClock, std::memory_order_release);
}

} // namespace orbit
