/*
 * Checks that UndoService takes an operation back completely or not at all. Two tables of cases
 * drive it: one lists operations whose undo must restore the data, the other pairs an operation
 * with a later change that must make the undo refuse. In both, the operation fills an UndoAction,
 * the clock moves on, undo() runs, and database dumps from before and after are compared. The
 * clock steps matter, because the checks tell restored, rewritten and foreign rows apart by their
 * stamps.
 */
#include "UndoFixture.h"

#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/records/Deletion.h"
#include "core/kanban/CardService.h"
#include "core/kanban/KanbanModel.h"
#include "core/kanban/LabelService.h"
#include "core/plan/PlanTaskService.h"
#include "core/undo/UndoService.h"

#include <functional>
#include <ostream>
#include <tuple>

using namespace orbit;
using orbit::test::DatabaseDump;
using orbit::test::UndoFixture;

namespace {

using Step = std::function<void(UndoFixture&)>;
using Operation = std::function<void(UndoFixture&, UndoAction*)>;

struct OperationCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    UndoAction::Kind kind;
    Operation run;
    Step before = nullptr; // done first, not part of the action
};

// The lambdas receive the fixture as an argument because the table is built when the tests are
// registered, before any fixture exists. Kind is the value the operation is expected to write into
// the action.
std::vector<OperationCase> operationCases() {
    using Kind = UndoAction::Kind;
    return {
        {"planWithItsTasks", Kind::planDeleted,
         [](UndoFixture& f, UndoAction* u) { f.planModel->deletePlan(f.plan, u); }},
        {"pendingTask", Kind::taskDeleted,
         [](UndoFixture& f, UndoAction* u) { PlanTaskService::deleteTask(f.pendingTaskId, u); }},
        {"doneTask", Kind::taskDeleted,
         [](UndoFixture& f, UndoAction* u) { PlanTaskService::deleteTask(f.doneTaskId, u); }},
        {"category", Kind::categoryDeleted,
         [](UndoFixture& f, UndoAction* u) { f.planModel->deleteCategory(f.category.id, u); }},
        {"kanbanTree", Kind::kanbanDeleted,
         [](UndoFixture& f, UndoAction* u) { KanbanModel::deleteKanbanTree(f.kanban, u); }},
        {"listTree", Kind::listDeleted,
         [](UndoFixture& f, UndoAction* u) { KanbanModel::deleteKbListTree(f.todo, u); }},
        {"cardTree", Kind::cardDeleted, [](UndoFixture& f, UndoAction* u) { CardService::deleteCard(f.card.id, u); }},
        {"cardToListOfOtherKanban", Kind::cardMoved,
         [](UndoFixture& f, UndoAction* u) {
             // A failed ASSERT leaves only this lambda, not the test. The test body notices by
             // itself, since the action is then expected to be non-empty.
             ASSERT_TRUE(KanbanModel::moveCardTreeToList(f.card.id, f.otherList.id, u));
         }},
        {"cardToListOfSameKanban", Kind::cardMoved,
         [](UndoFixture& f, UndoAction* u) { ASSERT_TRUE(KanbanModel::moveCardTreeToList(f.card.id, f.done.id, u)); }},
        {"checklist", Kind::checklistDeleted,
         [](UndoFixture& f, UndoAction* u) { CardService::deleteChecklist(f.checklist.id, u); }},
        // The last open item: the checklist completes, so the card turns done and loses its reminder.
        {"lastOpenItem", Kind::itemDeleted,
         [](UndoFixture& f, UndoAction* u) { CardService::deleteItem(f.openItem.id, u); }},
        {"doneItem", Kind::itemDeleted,
         [](UndoFixture& f, UndoAction* u) { CardService::deleteItem(f.doneItem.id, u); }},
        // The only item left takes its checklist with it.
        {"onlyItemWithItsChecklist", Kind::itemDeleted,
         [](UndoFixture& f, UndoAction* u) { CardService::deleteItem(f.openItem.id, u); },
         [](UndoFixture& f) { CardService::deleteItem(f.doneItem.id); }},
        {"comment", Kind::commentDeleted,
         [](UndoFixture& f, UndoAction* u) { CardService::deleteComment(f.comment.id, u); }},
        {"kanbanLabel", Kind::labelDeleted,
         [](UndoFixture& f, UndoAction* u) { LabelService::deleteLabel(f.boardLabel.id, u); }},
        {"cardLabel", Kind::labelDeleted,
         [](UndoFixture& f, UndoAction* u) { LabelService::deleteLabel(f.cardLabel.id, u); }},
    };
}

// Cases by name in failure messages.
void PrintTo(const OperationCase& operation, std::ostream* out) {
    *out << operation.name;
}

class UndoOperationTest : public UndoFixture, public ::testing::WithParamInterface<std::tuple<OperationCase, bool>> {};

// Undo after each operation, its deletion records still here or already pushed: every table is as before,
// field by field (stamps aside), and the reminders the operation cancelled are armed again as they were.
TEST_P(UndoOperationTest, restoresEveryTableAsItWas) {
    const auto& [operation, pushed] = GetParam();
    // Runs ahead of the dumps, so its effects, including any deletion records, belong to the state
    // the undo must return to.
    if (operation.before)
        operation.before(*this);
    // Two baselines: the stamped one serves for exact comparison of the deletion records, the
    // other for the tables, where a restored row may rightly carry a new stamp.
    const DatabaseDump before = dump(true);
    const DatabaseDump beforeStampsAside = dump(false);

    // Puts the operation later than every write of the setup. The tick before the undo does the
    // same again, so a row the undo stamps gets doneAt + 1000 and passes the "newer than doneAt"
    // check.
    tick();
    const qint64 doneAt = Clock::now();
    UndoAction action;
    operation.run(*this, &action);
    ASSERT_FALSE(action.isEmpty());
    EXPECT_EQ(action.kind, operation.kind);
    EXPECT_FALSE(action.description().isEmpty());
    // Without this, an operation that did nothing would pass the restore check below.
    ASSERT_NE(dump(false), beforeStampsAside);
    if (pushed)
        push();

    tick();
    ASSERT_EQ(UndoService::undo(action), UndoService::Result::undone);

    // afterStamp is empty for a row the operation deleted and set for one it changed. Only a
    // deleted row whose deletion was not pushed may return with its old stamp; the other three
    // combinations need a newer one.
    for (const UndoAction::Row& row : action.rows) {
        const std::optional<qint64> stamp = UndoService::storedStamp(row.typeCode, row.id);
        ASSERT_TRUE(stamp.has_value()) << row.typeCode << " " << row.id;
        if (!pushed && !row.afterStamp)
            // A deletion that never left this device is forgotten: the row returns with its own stamp.
            EXPECT_EQ(*stamp, row.before->at("LastModified").get<qint64>());
        else
            // A change, or a deletion pushed already: newer than it, so every device takes the row back.
            EXPECT_GT(*stamp, doneAt);
    }
    DatabaseDump after = dump(false);
    if (pushed)
        EXPECT_TRUE(after["Deletions"].empty());
    else
        EXPECT_EQ(dump(true)["Deletions"], before.at("Deletions"));
    // Compared above, and left out here because a push can make them differ from the baseline. In
    // onlyItemWithItsChecklist, the step before leaves a deletion record that the pushed variant
    // then clears.
    after.erase("Deletions");
    DatabaseDump expected = beforeStampsAside;
    expected.erase("Deletions");
    EXPECT_EQ(after, expected);
}

// Gives names such as doneTask_pushed and doneTask_notPushed.
std::string operationCaseName(const ::testing::TestParamInfo<std::tuple<OperationCase, bool>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_pushed" : "_notPushed");
}

// Each operation runs twice, with Bool() supplying false and true for pushed; a new entry in
// operationCases() gets both variants without further work.
INSTANTIATE_TEST_SUITE_P(EveryOperation, UndoOperationTest,
                         ::testing::Combine(::testing::ValuesIn(operationCases()), ::testing::Bool()),
                         operationCaseName);

// A whole board whose deletion never left the device comes back exactly, stamps included.
TEST_F(UndoFixture, unpushedTreeDeletionReturnsTheRowsExactly) {
    const DatabaseDump before = dump(true);
    tick();
    UndoAction action;
    KanbanModel::deleteKanbanTree(kanban, &action);
    // Moves the clock so that a row stamped afresh by the undo would differ from the baseline.
    tick();
    ASSERT_EQ(UndoService::undo(action), UndoService::Result::undone);
    EXPECT_EQ(dump(true), before);
}

// What changes nothing offers nothing to take back.
TEST_F(UndoFixture, operationsThatChangeNothingLeaveTheActionEmpty) {
    UndoAction action;
    // The card is already in this list, so the move reports false and records nothing.
    EXPECT_FALSE(KanbanModel::moveCardTreeToList(card.id, todo.id, &action));
    EXPECT_TRUE(action.isEmpty());
    CardService::deleteComment(123, &action);
    EXPECT_TRUE(action.isEmpty());
    // Two of the plan's three tasks go without an action, which leaves one. Deleting a plan's last
    // task is refused, and the refusal must leave the action untouched as well.
    PlanTaskService::deleteTask(pendingTaskId);
    PlanTaskService::deleteTask(doneTaskId);
    const std::vector<PlanTask> left = db.planTaskDao().getManyForPlan(plan.id);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(PlanTaskService::deleteTask(left.front().id, &action), PlanTaskService::Outcome::refused);
    EXPECT_TRUE(action.isEmpty());
    // An empty action is answered with its own result, distinct from both success and refusal.
    EXPECT_EQ(UndoService::undo(action), UndoService::Result::nothing);
}

struct RefusalCase {
    const char* name;
    Operation run;
    Step meanwhile; // between the operation and the undo
    UndoService::Result expected;
};

// A pull stores the server's copy of the card with the stamp another device gave it.
void pullCard(UndoFixture& f) {
    // f.card was read during setup, so apart from the name and stamp the copy holds the values
    // from before the operation. The stamp lies five seconds ahead of the clock, beyond the
    // one-second ticks, so upsertIfNewer() takes the copy over the local row.
    KbCard copy = f.card;
    copy.name = QStringLiteral("edited elsewhere");
    copy.lastModified = Clock::now() + 5000;
    f.db.kbCardDao().upsertIfNewer(copy);
}

void moveCardAway(UndoFixture& f, UndoAction* undo) {
    ASSERT_TRUE(KanbanModel::moveCardTreeToList(f.card.id, f.otherList.id, undo));
}

std::vector<RefusalCase> refusalCases() {
    using Result = UndoService::Result;
    // changedSince covers rows the action touched, even indirectly: deleting a comment also
    // changes its card's count, so recolouring that card blocks the undo. parentGone is for a row
    // whose list no longer exists. A task whose plan was deleted since is reported as
    // changedSince, not parentGone.
    return {
        {"pullBroughtDeletedCardBack", [](UndoFixture& f, UndoAction* u) { CardService::deleteCard(f.card.id, u); },
         [](UndoFixture& f) {
             // The deletion records go first, as after a successful push; then the card comes back
             // under the same id with another device's stamp.
             f.push();
             pullCard(f);
         },
         Result::changedSince},
        {"pullChangedMovedCard", moveCardAway, pullCard, Result::changedSince},
        {"pullDeletedMovedCard", moveCardAway,
         [](UndoFixture& f) {
             // Another device deleted the card after it was moved here.
             f.tick();
             // Applies the deletion as one that arrives from elsewhere. The tick before it makes
             // its date later than the stamp the move gave the card.
             Deletion::process(
                 {.type = KbCard::kTypeCode, .id = QString::number(f.card.id), .deletionDate = Clock::now()});
         },
         Result::changedSince},
        {"movedCardRenamedHere", moveCardAway,
         [](UndoFixture& f) { CardService::saveTexts(f.card.id, QStringLiteral("renamed"), QString()); },
         Result::changedSince},
        {"recountedCardRecoloredHere",
         [](UndoFixture& f, UndoAction* u) { CardService::deleteComment(f.comment.id, u); },
         [](UndoFixture& f) { CardService::setFrameColor(f.card.id, 0xFFF44336); }, Result::changedSince},
        {"listOfDeletedCardDeletedSince", [](UndoFixture& f, UndoAction* u) { CardService::deleteCard(f.card.id, u); },
         [](UndoFixture& f) { KanbanModel::deleteKbListTree(f.todo); }, Result::parentGone},
        {"listToMoveBackToDeletedSince",
         [](UndoFixture& f, UndoAction* u) {
             // The moved card sits in the other board's list, so deleting its former list leaves
             // the card itself alone. Only the place to move it back to is missing.
             ASSERT_TRUE(KanbanModel::moveCardTreeToList(f.plainCard.id, f.otherList.id, u));
         },
         [](UndoFixture& f) { KanbanModel::deleteKbListTree(f.todo); }, Result::parentGone},
        {"planOfDeletedTaskDeletedSince",
         [](UndoFixture& f, UndoAction* u) { PlanTaskService::deleteTask(f.pendingTaskId, u); },
         [](UndoFixture& f) { f.planModel->deletePlan(*f.db.planDao().getOne(f.plan.id)); }, Result::changedSince},
    };
}

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class UndoRefusalTest : public UndoFixture, public ::testing::WithParamInterface<RefusalCase> {};

// Refused after a change since, here or by a pull: the data stays exactly as it was before the attempt.
TEST_P(UndoRefusalTest, leavesTheDataAsItIs) {
    // Operation, later change and undo each get a tick of their own, so no two of them share a
    // stamp.
    const RefusalCase& refusal = GetParam();
    tick();
    UndoAction action;
    refusal.run(*this, &action);
    ASSERT_FALSE(action.isEmpty());
    tick();
    refusal.meanwhile(*this);
    tick();
    // Taken after the later change and with stamps, so a refused undo that had already rewritten a
    // single row would show up.
    const DatabaseDump before = dump(true);
    EXPECT_EQ(UndoService::undo(action), refusal.expected);
    EXPECT_EQ(dump(true), before);
}

INSTANTIATE_TEST_SUITE_P(ChangedSince, UndoRefusalTest, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
