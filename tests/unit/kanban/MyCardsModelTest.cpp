/*
 * Checks that the filter signal fires only on a real change, and that the model lives no longer
 * than its handles: current() returns the existing model while one is held and a new one with the
 * default filter afterwards.
 */
#include "core/kanban/MyCardsModel.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace orbit;

TEST(MyCardsModel, notifiesOnlyWhenTheFilterChanges) {
    MyCardsModel::Handle model = MyCardsModel::fresh();
    EXPECT_EQ(model, MyCardsModel::current());
    EXPECT_EQ(model->statusFilter(), MyCardsStatusFilter::working);
    int notified = 0;
    QObject::connect(model.get(), &MyCardsModel::statusFilterChanged, [&] { ++notified; });

    model->setStatusFilter(MyCardsStatusFilter::working);
    EXPECT_EQ(notified, 0);
    model->setStatusFilter(MyCardsStatusFilter::all);
    model->setStatusFilter(MyCardsStatusFilter::all);
    EXPECT_EQ(notified, 1);
    model->setStatusFilter(MyCardsStatusFilter::done);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(model->statusFilter(), MyCardsStatusFilter::done);

    // QPointer turns null once the object is destroyed, which proves that the handle was the last
    // owner.
    QPointer<MyCardsModel> released(model.get());
    model.reset();
    EXPECT_TRUE(released.isNull());
    const MyCardsModel::Handle fresh = MyCardsModel::current();
    EXPECT_EQ(fresh->statusFilter(), MyCardsStatusFilter::working);
    // The connection died with the old model, so the count stays at 2.
    fresh->setStatusFilter(MyCardsStatusFilter::all);
    EXPECT_EQ(notified, 2);
}
