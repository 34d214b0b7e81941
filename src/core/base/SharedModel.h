#pragma once

#include <memory>

namespace orbit {

// Lifetime of a model that the views of one tab share (plans, the kanban section, my cards, the calendar
// month). A tab page takes a fresh model when it is built and hands the same handle to every view below
// it; each holder keeps the model alive, and the last one to let go deletes it. A tab that is rebuilt
// builds its successor before it is deleted itself, so an old tab letting go can never free the model the
// new one uses, and a tab built afresh starts from the initial filters and selection.
//
// A model class derives from SharedModel<Self>, keeps its constructor private and befriends
// SharedModel<Self>. Everything runs on the UI thread.
template <class M> class SharedModel {
public:
    using Handle = std::shared_ptr<M>;

    // A new model in its initial state; current() returns it while anyone holds it.
    static Handle fresh() {
        Handle model(new M());
        latest() = model;
        return model;
    }

    // The model made last, while it is held; otherwise a fresh one.
    static Handle current() {
        if (Handle model = latest().lock())
            return model;
        return fresh();
    }

    // Whether any holder still keeps a model made by fresh().
    static bool isHeld() { return !latest().expired(); }

private:
    static std::weak_ptr<M>& latest() {
        static std::weak_ptr<M> model;
        return model;
    }
};

} // namespace orbit
