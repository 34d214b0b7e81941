#include "core/kanban/MyCardsModel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace orbit;

TEST(MyCardsModel, notifiesOnlyWhenTheFilterChanges) {
    MyCardsModel& model = MyCardsModel::instance();
    EXPECT_EQ(&model, &MyCardsModel::instance());
    EXPECT_EQ(model.statusFilter(), MyCardsStatusFiler::working);
    int notified = 0;
    QObject::connect(&model, &MyCardsModel::statusFilterChanged, [&] { ++notified; });

    model.setStatusFilter(MyCardsStatusFiler::working);
    EXPECT_EQ(notified, 0);
    model.setStatusFilter(MyCardsStatusFiler::all);
    model.setStatusFilter(MyCardsStatusFiler::all);
    EXPECT_EQ(notified, 1);
    model.setStatusFilter(MyCardsStatusFiler::done);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(model.statusFilter(), MyCardsStatusFiler::done);

    model.dispose();
    MyCardsModel& fresh = MyCardsModel::instance();
    EXPECT_EQ(fresh.statusFilter(), MyCardsStatusFiler::working);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fresh.setStatusFilter(MyCardsStatusFiler::all);
    EXPECT_EQ(notified, 2);
    fresh.dispose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
