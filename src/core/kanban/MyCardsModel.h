#pragma once

#include "core/kanban/MyCardsStatusFilter.h"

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

    MyCardsStatusFilter statusFilter() const { return statusFilter_; }
    // Stores a different filter and notifies the observers; the current filter changes nothing.
    void setStatusFilter(MyCardsStatusFilter filter);

Q_SIGNALS:
    void statusFilterChanged();

private:
    MyCardsModel() = default;

    MyCardsStatusFilter statusFilter_ = MyCardsStatusFilter::working;
};

} // namespace orbit
