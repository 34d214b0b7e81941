#pragma once

#include "core/base/Clock.h"

#include <atomic>

namespace orbit {

// A clock that stands still until told otherwise; installed by tests and benchmarks.
class FakeClock : public Clock {
public:
    explicit FakeClock(qint64 ms = 0) : ms_(ms) {}
    qint64 nowMs() const override { return ms_.load(); }
    void set(qint64 ms) { ms_.store(ms); }
    void advance(qint64 deltaMs) { ms_.fetch_add(deltaMs); }

private:
    std::atomic<qint64> ms_;
};

// Installs a FakeClock for the lifetime of the guard.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(qint64 ms = 0) : clock_(ms) { Clock::setInstance(&clock_); }
    ~ScopedFakeClock() { Clock::setInstance(nullptr); }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
    FakeClock& clock() { return clock_; }
    FakeClock* operator->() { return &clock_; }

private:
    FakeClock clock_;
};

} // namespace orbit
