#include "core/kanban/MyCardsModel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace orbit;

TEST(MyCardsModel, notifiesOnlyWhenTheFilterChanges) {
    MyCardsModel& model = MyCardsModel::instance();
    EXPECT_EQ(&model, &MyCardsModel::instance());
    EXPECT_EQ(model.statusFilter(), MyCardsStatusFilter::working);
    int notified = 0;
    QObject::connect(&model, &MyCardsModel::statusFilterChanged, [&] { ++notified; });

    model.setStatusFilter(MyCardsStatusFilter::working);
    EXPECT_EQ(notified, 0);
    model.setStatusFilter(MyCardsStatusFilter::all);
    model.setStatusFilter(MyCardsStatusFilter::all);
    EXPECT_EQ(notified, 1);
    model.setStatusFilter(MyCardsStatusFilter::done);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(model.statusFilter(), MyCardsStatusFilter::done);

    model.dispose();
    MyCardsModel& fresh = MyCardsModel::instance();
    EXPECT_EQ(fresh.statusFilter(), MyCardsStatusFilter::working);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fresh.setStatusFilter(MyCardsStatusFilter::all);
    EXPECT_EQ(notified, 2);
    fresh.dispose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
