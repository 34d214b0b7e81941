#pragma once

#include <QSet>

#include <mutex>

namespace orbit {

// The objects of the requests in flight, so that a shutdown on another thread can reach them. An object
// leaves the set (under the lock) before it is deleted, so a queued abort is only ever posted to a live
// object; one still waiting when the object goes is dropped with it.
template <class T> class InFlightSet {
public:
    void insert(T* object) {
        std::lock_guard lock(mutex_);
        objects_.insert(object);
    }
    void remove(T* object) {
        std::lock_guard lock(mutex_);
        objects_.remove(object);
    }
    // `action` runs for each object under the lock (it should only post to the object's thread).
    template <class Action> void forEach(Action&& action) {
        std::lock_guard lock(mutex_);
        for (T* object : std::as_const(objects_))
            action(object);
    }

private:
    std::mutex mutex_;
    QSet<T*> objects_;
};

} // namespace orbit
