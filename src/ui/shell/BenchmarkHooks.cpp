#include "ui/shell/BenchmarkHooks.h"

#include "core/sync/AccountService.h"
#include "core/sync/WorkerPools.h"
#include "ui/shell/MainView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace orbit {

namespace {

constexpr int kMeterIntervalMs = 5;
constexpr qint64 kNsPerMs = 1000000;

bool switchedOn(const char* name) {
    return qEnvironmentVariableIntValue(name) != 0;
}

} // namespace

void BenchmarkHooks::install() {
    const bool exitAfterFirstPaint = switchedOn("ORBIT_EXIT_AFTER_FIRST_PAINT");
    const bool exitAfterSync = switchedOn("ORBIT_EXIT_AFTER_SYNC");
    const bool stallMeter = switchedOn("ORBIT_STALL_METER");
    if (exitAfterFirstPaint || exitAfterSync || stallMeter)
        new BenchmarkHooks(exitAfterFirstPaint, exitAfterSync, stallMeter);
}

BenchmarkHooks::BenchmarkHooks(bool exitAfterFirstPaint, bool exitAfterSync, bool stallMeter)
    : QObject(QCoreApplication::instance()), exitAfterFirstPaint_(exitAfterFirstPaint), stallMeter_(stallMeter) {
    sinceStart_.start();
    if (exitAfterFirstPaint || stallMeter)
        QCoreApplication::instance()->installEventFilter(this);
    if (exitAfterSync) {
        AccountService& account = AccountService::instance();
        // The main view asked for a run before we were installed; its start may already have been announced.
        syncSeen_ = account.isSyncing();
        connect(&account, &AccountService::syncStateChanged, this, [this, &account] {
            if (account.isSyncing())
                syncSeen_ = true;
            else if (syncSeen_)
                QCoreApplication::quit();
        });
    }
    if (stallMeter)
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &BenchmarkHooks::report);
}

bool BenchmarkHooks::eventFilter(QObject* watched, QEvent* event) {
    if (!painted_ && event->type() == QEvent::Paint && qobject_cast<MainView*>(watched)) {
        painted_ = true;
        // After this paint event the rest of the window's frame is drawn in the same pass; the quit and
        // the meter's start wait for it.
        QTimer::singleShot(0, this, &BenchmarkHooks::firstPaint);
    }
    return QObject::eventFilter(watched, event);
}

void BenchmarkHooks::firstPaint() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (exitAfterFirstPaint_) {
        // The figure is exec to the first frame; tearing the window down is not part of it, so the process
        // ends here, as the reference window does. The day's backup, started at launch, is let finish so
        // that no later start finds it half made; the pool's idle threads are left running (waitForDone
        // would end them, each closing its connection: tear-down too).
        while (WorkerPools::requests().activeThreadCount() > 0)
            QThread::usleep(100);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    }
    if (!stallMeter_)
        return;
    meter_ = new QTimer(this);
    meter_->setTimerType(Qt::PreciseTimer);
    meter_->setInterval(kMeterIntervalMs);
    connect(meter_, &QTimer::timeout, this, &BenchmarkHooks::tick);
    lastTickNs_ = sinceStart_.nsecsElapsed();
    meter_->start();
}

void BenchmarkHooks::tick() {
    const qint64 now = sinceStart_.nsecsElapsed();
    const qint64 gap = now - lastTickNs_;
    lastTickNs_ = now;
    ++ticks_;
    if (gap > 50 * kNsPerMs)
        ++gapsOver50Ms_;
    if (gap > longestGapNs_) {
        longestGapNs_ = gap;
        longestGapAtMs_ = now / kNsPerMs;
    }
}

void BenchmarkHooks::report() const {
    // A fixed form: the benchmark reads it back.
    std::fprintf(stderr, "stall meter: longest gap %.1f ms (at %lld ms), %d gaps over 50 ms, %lld ticks of %d ms\n",
                 double(longestGapNs_) / kNsPerMs, static_cast<long long>(longestGapAtMs_), gapsOver50Ms_,
                 static_cast<long long>(ticks_), kMeterIntervalMs);
    std::fflush(stderr);
}

} // namespace orbit
