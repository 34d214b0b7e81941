#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>
#include <utility>

namespace orbit {

// Hands a background result to a screen on the screen's own thread, and only while the screen lives.
//
// The handler belongs to a watcher that is a child of `context`: when the screen goes first, the watcher
// goes with it and takes the handler along, so a handler may use the screen freely. A watcher is used
// rather than QFuture::then(context, ...), whose continuation posts to the context from the worker
// thread and can race with the context's destruction on this Qt version.
class FutureResult {
public:
    template <typename T, typename Handler>
    static void deliver(const QFuture<T>& future, QObject* context, Handler&& handler) {
        auto* watcher = new QFutureWatcher<T>(context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, handler = std::forward<Handler>(handler)]() mutable {
                             watcher->deleteLater();
                             if constexpr (std::is_void_v<T>) {
                                 handler();
                             } else {
                                 // A future that ends without a result (its work was dropped at exit)
                                 // reaches nobody.
                                 if (watcher->future().resultCount() > 0)
                                     handler(watcher->future().result());
                             }
                         });
        watcher->setFuture(future);
    }
};

} // namespace orbit
