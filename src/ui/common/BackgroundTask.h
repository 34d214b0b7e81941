#pragma once

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>

namespace orbit {

// Runs blocking work (a server request, a synchronisation run) on the thread pool and hands its result
// back on the UI thread, to `done`, only while `context` still exists: a screen that closed while its
// request was in flight is simply not called.
class BackgroundTask {
public:
    template <typename T> static void run(QObject* context, std::function<T()> work, std::function<void(T)> done) {
        auto* watcher = new QFutureWatcher<T>(context);
        QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done = std::move(done)] {
            T result = watcher->result();
            watcher->deleteLater();
            if (done)
                done(std::move(result));
        });
        watcher->setFuture(QtConcurrent::run(std::move(work)));
    }

    // Starts work nobody waits for.
    static void fireAndForget(std::function<void()> work) { (void)QtConcurrent::run(std::move(work)); }

    // Wraps a UI-thread callback so a worker may call it: each call is posted to the UI thread and dropped
    // if `context` is gone by then.
    template <typename Arg>
    static std::function<void(Arg)> postToUi(QObject* context, std::function<void(Arg)> callback) {
        if (!callback)
            return {};
        QPointer<QObject> guard(context);
        return [guard, callback](Arg value) {
            QMetaObject::invokeMethod(
                qApp,
                [guard, callback, value] {
                    if (guard)
                        callback(value);
                },
                Qt::QueuedConnection);
        };
    }
};

} // namespace orbit
