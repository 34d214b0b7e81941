/*
 * Checks the undo stack against real card, comment and move operations, reading the database back
 * through the DAOs. A service call fills an UndoAction, the test moves it onto the stack, and the
 * returned handle is then used to ask whether the action is still offered or to undo it. Time
 * comes from the fixture's clock, which the tests advance by hand.
 */
#include "UndoFixture.h"

#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/kanban/CardService.h"
#include "core/kanban/KanbanModel.h"
#include "core/undo/UndoStack.h"

using namespace orbit;
using orbit::test::UndoFixture;

namespace {

class UndoStackTest : public UndoFixture {
protected:
    // One instance is shared by all tests here, so an expected latest() of 0 holds only when no
    // action from an earlier test is still on offer.
    UndoStack& stack = UndoStack::instance();

    quint64 deleteCommentUndoably() {
        UndoAction action;
        CardService::deleteComment(comment.id, &action);
        return stack.push(std::move(action));
    }
    quint64 deleteCardUndoably(qint64 cardId) {
        UndoAction action;
        CardService::deleteCard(cardId, &action);
        return stack.push(std::move(action));
    }
};

TEST_F(UndoStackTest, keepsNoEmptyAction) {
    // Handle 0 stands for "no action", which is why other tests assert that real handles differ
    // from it.
    EXPECT_EQ(stack.push(UndoAction{}), 0u);
    EXPECT_EQ(stack.latest(), 0u);
    EXPECT_EQ(stack.undoLatest(), UndoService::Result::nothing);
}

// Ctrl+Z takes back the newest action first, then the one before it; each only once.
TEST_F(UndoStackTest, undoLatestGoesBackOneActionAtATime) {
    const quint64 first = deleteCardUndoably(plainCard.id);
    tick();
    const quint64 second = deleteCommentUndoably();
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(stack.latest(), second);

    tick();
    EXPECT_EQ(stack.undoLatest(), UndoService::Result::undone);
    EXPECT_TRUE(db.kbCommentDao().getOne(comment.id).has_value());
    EXPECT_FALSE(db.kbCardDao().getOne(plainCard.id).has_value());
    EXPECT_FALSE(stack.isOffered(second));
    EXPECT_EQ(stack.undo(second), UndoService::Result::nothing);

    EXPECT_EQ(stack.undoLatest(), UndoService::Result::undone);
    EXPECT_TRUE(db.kbCardDao().getOne(plainCard.id).has_value());
    EXPECT_EQ(stack.latest(), 0u);
}

// An action is offered for five minutes after it was done, by the clock, and not a millisecond longer.
TEST_F(UndoStackTest, offersAnActionForFiveMinutes) {
    const quint64 handle = deleteCommentUndoably();
    // The limit is inclusive: at an age of exactly kWindowMs the action is still offered, and one
    // millisecond more ends it.
    clock->advance(UndoStack::kWindowMs);
    EXPECT_TRUE(stack.isOffered(handle));
    EXPECT_EQ(stack.latest(), handle);
    clock->advance(1);
    EXPECT_FALSE(stack.isOffered(handle));
    EXPECT_EQ(stack.latest(), 0u);
    EXPECT_EQ(stack.undo(handle), UndoService::Result::nothing);
    EXPECT_FALSE(db.kbCommentDao().getOne(comment.id).has_value());
}

// A refused undo is not offered again; the action before it still is.
TEST_F(UndoStackTest, forgetsARefusedAction) {
    const quint64 first = deleteCommentUndoably();
    tick();
    UndoAction move;
    ASSERT_TRUE(KanbanModel::moveCardTreeToList(plainCard.id, otherList.id, &move));
    const quint64 second = stack.push(std::move(move));
    tick();
    // Renaming the card after the move makes the undo refuse with changedSince, so the card stays
    // in otherList.
    CardService::saveTexts(plainCard.id, QStringLiteral("renamed"), QString());
    EXPECT_EQ(stack.undo(second), UndoService::Result::changedSince);
    EXPECT_EQ(db.kbCardDao().getOne(plainCard.id)->listId, otherList.id);
    EXPECT_EQ(stack.latest(), first);
}

// Only the newest actions are kept.
TEST_F(UndoStackTest, keepsTheNewestActions) {
    std::vector<quint64> handles;
    // The inclusive bound pushes kDepth + 1 actions, one too many. With a depth of 3, four are
    // pushed, handles[0] drops out and handles[1] becomes the oldest one kept.
    for (std::size_t i = 0; i <= UndoStack::kDepth; ++i) {
        UndoAction action;
        action.kind = UndoAction::Kind::labelDeleted;
        action.doneAt = Clock::now();
        action.rows.push_back({KbLabel::kTypeCode, qint64(i) + 1, std::nullopt, std::nullopt});
        handles.push_back(stack.push(std::move(action)));
    }
    EXPECT_FALSE(stack.isOffered(handles.front()));
    EXPECT_TRUE(stack.isOffered(handles[1]));
    EXPECT_EQ(stack.latest(), handles.back());
}

} // namespace
