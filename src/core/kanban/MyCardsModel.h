#pragma once

#include "core/kanban/MyCardsStatusFiler.h"

#include <QObject>

namespace orbit {

// State of the Cards tab: the status filter of its grid, `working` at first.
class MyCardsModel : public QObject {
    Q_OBJECT
public:
    // The live model, made on first use.
    static MyCardsModel& instance();
    // Forgets the instance (the next instance() is a fresh model on `working`) and deletes this one
    // once control returns to the event loop.
    void dispose();

    MyCardsStatusFiler statusFilter() const { return statusFilter_; }
    // Stores a different filter and notifies the observers; the current filter changes nothing.
    void setStatusFilter(MyCardsStatusFiler filter);

Q_SIGNALS:
    void statusFilterChanged();

private:
    MyCardsModel() = default;

    MyCardsStatusFiler statusFilter_ = MyCardsStatusFiler::working;
};

} // namespace orbit
