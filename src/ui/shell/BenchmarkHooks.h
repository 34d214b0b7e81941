#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

namespace orbit {

// Measurements for the programs of tests/bench, each switched on by an environment variable and absent
// otherwise:
//   ORBIT_EXIT_AFTER_FIRST_PAINT=1  end the process once the main view has been painted for the first time
//                                   (start-up time; no tear-down)
//   ORBIT_EXIT_AFTER_SYNC=1         quit when the synchronisation running at start (or the next one) ends
//   ORBIT_STALL_METER=1             from the main view's first paint on, a 5 ms timer notes the longest gap of
//                                   the event loop; it is printed on standard error when the program quits
class BenchmarkHooks : public QObject {
    Q_OBJECT
public:
    // Installs what the environment asks for on the running application; call after the root view is shown.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BenchmarkHooks(bool exitAfterFirstPaint, bool exitAfterSync, bool stallMeter);
    void firstPaint();
    void tick();
    void report() const;

    bool exitAfterFirstPaint_ = false;
    bool stallMeter_ = false;
    bool painted_ = false;
    bool syncSeen_ = false;
    QTimer* meter_ = nullptr;
    QElapsedTimer sinceStart_;
    qint64 lastTickNs_ = 0;
    qint64 longestGapNs_ = 0;
    qint64 longestGapAtMs_ = 0;
    qint64 ticks_ = 0;
    int gapsOver50Ms_ = 0;
};

} // namespace orbit
