#include "core/calendar/CalendarModel.h"
#include "core/kanban/KanbanModel.h"
#include "core/kanban/MyCardsModel.h"
#include "core/plan/PlanModel.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace orbit;

namespace {

// Every model a tab shares with the views below it.
template <class M> class SharedModelLifetime : public ::testing::Test {};
using TabModels = ::testing::Types<PlanModel, KanbanModel, MyCardsModel, CalendarModel>;
TYPED_TEST_SUITE(SharedModelLifetime, TabModels);

// A tab rebuilt in place (the shown destination selected again, a language or theme change) builds its
// successor first and is deleted afterwards: the old tab letting go must not take the new tab's model.
TYPED_TEST(SharedModelLifetime, aRebuiltTabKeepsItsModelWhenTheOldTabLetsGo) {
    typename TypeParam::Handle oldTab = TypeParam::fresh();
    typename TypeParam::Handle oldChild = oldTab; // a view below the old tab
    const QPointer<TypeParam> oldModel(oldTab.get());

    typename TypeParam::Handle newTab = TypeParam::fresh();
    const QPointer<TypeParam> newModel(newTab.get());
    EXPECT_NE(oldModel.data(), newModel.data()) << "a tab built afresh starts from the initial state";
    EXPECT_EQ(TypeParam::current(), newTab);

    oldTab.reset();
    EXPECT_FALSE(oldModel.isNull()) << "a view of the old tab still holds it";
    oldChild.reset();
    EXPECT_TRUE(oldModel.isNull());
    EXPECT_FALSE(newModel.isNull());

    typename TypeParam::Handle newChild = TypeParam::current();
    newTab.reset();
    EXPECT_FALSE(newModel.isNull()) << "the new tab's view still holds it";
    EXPECT_TRUE(TypeParam::isHeld());
    newChild.reset();
    EXPECT_TRUE(newModel.isNull());
    EXPECT_FALSE(TypeParam::isHeld());
}

} // namespace
