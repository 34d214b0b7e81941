/*
 * Stores a status filter and signals observers only when its value changes.
 */
#include "core/kanban/MyCardsModel.h"

namespace orbit {

void MyCardsModel::setStatusFilter(MyCardsStatusFilter filter) {
    if (filter == statusFilter_)
        return;
    statusFilter_ = filter;
    Q_EMIT statusFilterChanged();
}

} // namespace orbit
