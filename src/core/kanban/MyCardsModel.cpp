#include "core/kanban/MyCardsModel.h"

#include <QPointer>

namespace orbit {

namespace {
QPointer<MyCardsModel> s_instance;
}

MyCardsModel& MyCardsModel::instance() {
    if (!s_instance)
        s_instance = new MyCardsModel;
    return *s_instance;
}

void MyCardsModel::dispose() {
    if (s_instance == this)
        s_instance = nullptr;
    deleteLater();
}

void MyCardsModel::setStatusFilter(MyCardsStatusFilter filter) {
    if (filter == statusFilter_)
        return;
    statusFilter_ = filter;
    Q_EMIT statusFilterChanged();
}

} // namespace orbit
