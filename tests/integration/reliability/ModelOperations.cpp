/*
 * Performs one plan or kanban operation per call, chosen by a kind number, and returns a line
 * describing it for the trace. Control goes from perform() through act() to one helper, which
 * draws its rows with anyOf() and its other choices from the shared random generator, then calls
 * PlanModel, KanbanModel or AlarmManager. Where a needed row cannot be found, the helper returns
 * text from nothing() instead, and perform() tells the two outcomes apart by that text's prefix.
 */
#include "ModelOperations.h"

#include "core/base/Clock.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/kanban/KanbanModel.h"
#include "core/plan/PlanModel.h"
#include "core/reminder/AlarmManager.h"

#include <QDateTime>

namespace orbit::reliability {

namespace {

// The `where` text is spliced in right after the table name, so it must start with a space.
// Ordering by Id makes a drawn index depend on the table's content, not on the order in which
// SQLite happens to return rows.
template <class R> std::vector<R> allOf(const char* where = "") {
    SyncDao<R> dao;
    return dao.selectRecords(std::string("SELECT * FROM ") + R::kTable + where + " ORDER BY Id");
}

template <class R> std::optional<R> anyOf(RandomRecords& random, const char* where = "") {
    std::vector<R> all = allOf<R>(where);
    // Returning before the draw matters: with no rows the range would be 0 to -1, which
    // std::uniform_int_distribution does not allow.
    if (all.empty())
        return std::nullopt;
    return all[std::size_t(random.uniform(0, int(all.size()) - 1))];
}

// perform() recognises an idle operation by the opening "(no ", so rewording it here would count
// such calls as acted.
std::string nothing(const char* what) {
    return std::string("(no ") + what + ")";
}

} // namespace

QDateTime ModelOperations::randomStart() {
    // Whole minutes, from -20160 to 20160, turned into milliseconds: a draw of -1440 becomes
    // -86,400,000, a start exactly one day ago.
    const qint64 offset = qint64(random_.uniform(-14 * 24 * 60, 14 * 24 * 60)) * 60'000;
    return QDateTime::fromMSecsSinceEpoch(Clock::now() + offset);
}

std::string ModelOperations::perform(int kind) {
    std::string done = act(kind);
    ++(done.starts_with("(no ") ? idle_ : acted_);
    return done;
}

std::string ModelOperations::act(int kind) {
    switch (kind) {
    case 0:
        return createCustomPlan();
    case 1:
        return createEbbinghausPlan();
    case 2:
        return copyPlan();
    case 3:
        return deletePlan();
    case 4:
        return checkPlanTask();
    case 5:
        return copyKanban();
    case 6:
        return deleteKanban();
    case 7:
        return deleteList();
    case 8:
        return deleteCard();
    case 9:
        return moveCard();
    // Kind 10 lands here, as does any number outside 0 to 9; a new kind needs its own case and a
    // larger kKindCount.
    default:
        return checkCard();
    }
}

std::string ModelOperations::createCustomPlan() {
    const qint64 id = PlanModel::current()->createCustomPlan(randomStart(), random_.randomText());
    return "model:custom-plan " + std::to_string(id);
}

std::string ModelOperations::createEbbinghausPlan() {
    const bool classic = random_.uniform(0, 1) == 1;
    const qint64 id = PlanModel::current()->createEbbinghausPlan(classic, randomStart(), random_.randomText());
    return std::string("model:ebbinghaus-plan ") + (classic ? "classic " : "") + std::to_string(id);
}

std::string ModelOperations::copyPlan() {
    const std::optional<Plan> plan = anyOf<Plan>(random_);
    if (!plan)
        return nothing("plan to copy");
    const qint64 id = PlanModel::current()->createPlanBasedOn(*plan, randomStart());
    return "model:copy-plan " + std::to_string(plan->id) + "->" + std::to_string(id);
}

std::string ModelOperations::deletePlan() {
    std::vector<Plan> plans = allOf<Plan>();
    if (plans.empty())
        return nothing("plan to delete");
    // The model deletes by position, so the whole list is loaded and handed over; the id is copied
    // out beforehand, so the trace does not rely on the list after the call.
    const qint64 index = random_.uniform(0, int(plans.size()) - 1);
    const qint64 id = plans[std::size_t(index)].id;
    PlanModel::current()->deletePlanAt(plans, index);
    return "model:delete-plan " + std::to_string(id);
}

// As the plan screen does it: a task checked off loses its reminder (ScheduleId 0 marks it done); a
// reopened one is armed again.
std::string ModelOperations::checkPlanTask() {
    std::optional<PlanTask> task = anyOf<PlanTask>(random_);
    if (!task)
        return nothing("task to check");
    if (task->isDone()) {
        task->scheduleId =
            AlarmManager::instance().setAlarm(task->id, 1, QDateTime::fromMSecsSinceEpoch(task->dateTime));
    } else {
        AlarmManager::instance().cancelAlarm(task->id, TodoEntry::kPlanTask);
        task->scheduleId = 0;
    }
    // Written after the alarm call, so that the row stores the new scheduleId; until here only the
    // local copy has changed.
    AppDatabase::instance().planTaskDao().replaceOne(*task);
    return std::string("model:") + (task->isDone() ? "check-task " : "reopen-task ") + std::to_string(task->id);
}

std::string ModelOperations::copyKanban() {
    // Now and then from a source that does not exist: the blank template.
    const std::optional<KbKanban> source = random_.uniform(0, 4) == 0 ? std::nullopt : anyOf<KbKanban>(random_);
    // Id 0 stands for no source, reached by the one-in-five draw or by an empty kanban table. This
    // operation therefore has no idle outcome.
    const qint64 sourceId = source ? source->id : 0;
    const bool asTemplate = random_.uniform(0, 3) == 0;
    const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(sourceId, asTemplate);
    return "model:copy-kanban " + std::to_string(sourceId) + "->" + std::to_string(copy.id);
}

std::string ModelOperations::deleteKanban() {
    const std::optional<KbKanban> kanban = anyOf<KbKanban>(random_);
    if (!kanban)
        return nothing("kanban to delete");
    KanbanModel::deleteKanbanTree(*kanban);
    return "model:delete-kanban " + std::to_string(kanban->id);
}

std::string ModelOperations::deleteList() {
    const std::optional<KbList> list = anyOf<KbList>(random_);
    if (!list)
        return nothing("list to delete");
    KanbanModel::deleteKbListTree(*list);
    return "model:delete-list " + std::to_string(list->id);
}

std::string ModelOperations::deleteCard() {
    const std::optional<KbCard> card = anyOf<KbCard>(random_);
    if (!card)
        return nothing("card to delete");
    KanbanModel::deleteCardTree(*card);
    return "model:delete-card " + std::to_string(card->id);
}

std::string ModelOperations::moveCard() {
    // Most cards carry nothing; half of the moves pick one with comments or checklists to carry along.
    std::optional<KbCard> card;
    if (random_.uniform(0, 1) == 1)
        card = anyOf<KbCard>(random_,
                             " WHERE Id IN (SELECT CardId FROM KbComments UNION SELECT CardId FROM KbChecklists)");
    // Reached by the other half of the moves, and also when no card has a comment or checklist.
    if (!card)
        card = anyOf<KbCard>(random_);
    const std::optional<KbList> list = anyOf<KbList>(random_);
    if (!card || !list)
        return nothing("card and list to move between");
    // A false result still gives a "model:" text, with "(kept)" added, and so counts as acted.
    const bool moved = KanbanModel::moveCardTreeToList(card->id, list->id);
    return "model:move-card " + std::to_string(card->id) + "->" + std::to_string(list->id) + (moved ? "" : " (kept)");
}

std::string ModelOperations::checkCard() {
    std::optional<KbCard> card = anyOf<KbCard>(random_);
    if (!card)
        return nothing("card to check");
    // Drawn without regard to the card's present state, so a done card may be marked done again.
    const bool done = random_.uniform(0, 1) == 1;
    KanbanModel::checkCard(*card, done);
    return std::string("model:") + (done ? "check-card " : "open-card ") + std::to_string(card->id);
}

} // namespace orbit::reliability
