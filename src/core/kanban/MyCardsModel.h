#pragma once

#include "core/base/SharedModel.h"
#include "core/kanban/MyCardsStatusFilter.h"

#include <QObject>

namespace orbit {

// The status filter the views of one Cards tab share. A page built afresh holds a fresh model, so it
// opens on the cards still being worked on.
class MyCardsModel : public QObject, public SharedModel<MyCardsModel> {
    Q_OBJECT
public:
    MyCardsStatusFilter statusFilter() const { return statusFilter_; }
    // Stores a different filter and notifies the observers; the current filter changes nothing.
    void setStatusFilter(MyCardsStatusFilter filter);

Q_SIGNALS:
    void statusFilterChanged();

private:
    friend class SharedModel<MyCardsModel>;
    MyCardsModel() = default;

    MyCardsStatusFilter statusFilter_ = MyCardsStatusFilter::working;
};

} // namespace orbit
