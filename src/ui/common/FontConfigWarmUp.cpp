#include "ui/common/FontConfigWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef ORBIT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <condition_variable>
#include <mutex>
#include <thread>

namespace orbit {

namespace {

enum class Next { wait, fillDatabase, stop };

struct Reader {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    Next next = Next::wait;

    void tell(Next what) {
        {
            std::lock_guard lock(mutex);
            if (next == Next::wait)
                next = what;
        }
        changed.notify_one();
    }
};

Reader& reader() {
    static Reader instance;
    return instance;
}

} // namespace

FontConfigWarmUp::FontConfigWarmUp() {
#ifdef ORBIT_HAVE_FONTCONFIG
    Reader& r = reader();
    if (r.thread.joinable())
        return;
    r.next = Next::wait;
    r.thread = std::thread([&r] {
        // FcInit publishes the configuration it loads atomically: Qt's own first call finds it or loads one.
        FcInit();
        std::unique_lock lock(r.mutex);
        r.changed.wait(lock, [&r] { return r.next != Next::wait; });
        const bool fill = r.next == Next::fillDatabase;
        lock.unlock();
        if (fill)
            (void)QFontDatabase::families();
    });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp() {
    reader().tell(Next::stop);
    await();
}

void FontConfigWarmUp::applicationCreated() {
    reader().tell(Next::fillDatabase);
}

void FontConfigWarmUp::await() {
    Reader& r = reader();
    if (!r.thread.joinable())
        return;
    // Asked before the application said it exists, the thread has nothing more to do.
    r.tell(Next::stop);
    r.thread.join();
}

} // namespace orbit
