#pragma once

#include <QCoreApplication>
#include <QThread>
#include <QThreadStorage>

namespace orbit {

// One T for each thread that asks, made on its first use and deleted with its thread. The main thread's
// goes before the application object does, not at thread exit: the network objects it holds must not
// outlive the application.
template <class T> class PerThread {
public:
    static T& local() {
        QThreadStorage<T*>& copies = storage();
        if (!copies.hasLocalData()) {
            copies.setLocalData(new T);
            if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                qAddPostRoutine(dropMainThreadCopy);
        }
        return *copies.localData();
    }

private:
    static QThreadStorage<T*>& storage() {
        static QThreadStorage<T*> copies;
        return copies;
    }
    static void dropMainThreadCopy() {
        if (storage().hasLocalData())
            storage().setLocalData(nullptr);
    }
};

} // namespace orbit
