#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace orbit {

// The core's background threads. A synchronisation may run for minutes, so it has a thread of its own;
// server requests of the screens (a login, the terms, the version check) and their database work share
// the request pool and never wait behind a run. A thread opens its database connection with its first
// statement and closes it when the thread ends.
class WorkerPools {
public:
    // One thread, kept while the program runs so its connection and prepared statements stay warm.
    static QThreadPool& sync();
    static QThreadPool& requests();

    // Runs `work` on the request pool.
    template <typename Work> static auto run(Work&& work) {
        return QtConcurrent::run(&requests(), std::forward<Work>(work));
    }

    // Waits until neither pool has work left; false when `timeoutMs` passed first.
    static bool waitForIdle(int timeoutMs);
    // Lets both pools finish (at most `timeoutMs` each) and their threads end, which closes their
    // connections. Work asked for afterwards gets fresh pools.
    static void shutdown(int timeoutMs);
};

} // namespace orbit
