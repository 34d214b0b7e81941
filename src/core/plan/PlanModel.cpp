/*
 * Holds the filters and the open plan of a plan view, and creates and deletes plans together with
 * their tasks and alarms. The creating methods build a plan and its tasks in memory, then hand
 * both to insertPlanWithTasks(), which sets the alarms, stores the rows in one transaction and
 * opens the new plan after the commit. Deletion also runs in one transaction, with the undo
 * capture wrapped around it. Ids and selection keys come from two counters shared by all models in
 * the process. Changes of filter or selection reach the views through changed(), which the setters
 * skip when the value stays the same.
 */
#include "core/plan/PlanModel.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/plan/PlanTaskService.h"
#include "core/reminder/AlarmManager.h"
#include "core/search/SearchNoteBatch.h"
#include "core/undo/UndoCapture.h"

#include <QCoreApplication>

#include <atomic>
#include <optional>

namespace orbit {

namespace {

std::atomic<qint64> g_lastId{0};
// Counts across all models, so two of them never hold the same key and a view given a fresh model
// also sees a change.
std::atomic<quint64> g_selectionKeys{0};

// Gaps in milliseconds, each counted from the task before it and not from the start: 0, 1, 2, 4, 7
// and 15 days put the classic tasks on days 0, 1, 3, 7, 14 and 29.
constexpr qint64 kClassic[] = {0, 86400000, 172800000, 345600000, 604800000, 1296000000};
// The same gaps, with 5 minutes, 30 minutes and 12 hours put in before the one-day gap and 30, 90
// and 180 days added after the 15-day one.
constexpr qint64 kExtended[] = {0,         300000,    1800000,    43200000,   86400000,   172800000,
                                345600000, 604800000, 1296000000, 2592000000, 7776000000, 15552000000};

} // namespace

PlanModel::PlanModel() : selectionKey_(++g_selectionKeys) {}

void PlanModel::renewSelectionKey() {
    selectionKey_ = ++g_selectionKeys;
}

void PlanModel::setPlanStatusFilter(int value) {
    if (value == statusFilter_)
        return;
    statusFilter_ = value;
    // A plan open under the old status may not be listed under the new one, so it is closed;
    // changing the category filter leaves the open plan alone.
    selectedPlanId_ = kNoSelection;
    Q_EMIT changed();
}

void PlanModel::setPlanCategoryFilter(qint64 value) {
    if (value == categoryFilter_)
        return;
    categoryFilter_ = value;
    Q_EMIT changed();
}

void PlanModel::selectPlan(qint64 planId) {
    if (planId == selectedPlanId_)
        return;
    selectedPlanId_ = planId;
    renewSelectionKey();
    Q_EMIT changed();
}

void PlanModel::selectIndex(const std::vector<Plan>& planList, qint64 index) {
    if (index < 0 || index >= qint64(planList.size()))
        return;
    selectPlan(planList[std::size_t(index)].id);
}

// Asks the database again with both filters, so the answer holds for the stored rows and not for a
// list a view may still be showing.
bool PlanModel::isListed(qint64 planId) const {
    for (const Plan& plan : AppDatabase::instance().planDao().getAll(statusFilter_, categoryFilter_))
        if (plan.id == planId)
            return true;
    return false;
}

void PlanModel::selectCreated(qint64 planId) {
    selectPlan(isListed(planId) ? planId : kNoSelection);
}

void PlanModel::categoriesUpdated(const std::vector<PlanCategory>& categories) {
    // The two built-in entries are made in code, so their absence from the stored list must not
    // reset the filter.
    if (categoryFilter_ == categoryAll().id || categoryFilter_ == categoryNone().id)
        return;
    for (const PlanCategory& category : categories)
        if (category.id == categoryFilter_)
            return;
    setPlanCategoryFilter(categoryAll().id);
}

bool PlanModel::addCategory(qint64 iconTint, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The creation time is the id; two categories made in the same millisecond (two devices) still differ
    // by the shared counter here.
    PlanCategory category = PlanCategory::makeFromArgb(iconTint, genNewId(), trimmed);
    AppDatabase::instance().planCategoryDao().insertOne(category);
    return true;
}

bool PlanModel::editCategory(qint64 categoryId, qint64 iconTint, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    auto& dao = AppDatabase::instance().planCategoryDao();
    std::optional<PlanCategory> category = dao.getOne(categoryId);
    if (!category)
        return false;
    if (category->iconTint != iconTint || category->name != trimmed) {
        category->iconTint = iconTint;
        category->name = trimmed;
        dao.replaceOne(*category);
    }
    if (categoryFilter_ == categoryId)
        setPlanCategoryFilter(categoryAll().id);
    return true;
}

void PlanModel::deleteCategory(qint64 categoryId, UndoAction* undo) {
    auto& dao = AppDatabase::instance().planCategoryDao();
    UndoCapture capture(undo, UndoAction::Kind::categoryDeleted);
    if (std::optional<PlanCategory> category = dao.getOne(categoryId))
        dao.deleteOne(*category);
    capture.finish();
    if (categoryFilter_ == categoryId)
        setPlanCategoryFilter(categoryAll().id);
}

const PlanCategory& PlanModel::categoryAll() {
    // Built in the language active at first use and kept for the run.
    static const PlanCategory all =
        PlanCategory::makeFromArgb(0xFF9E9E9E, 0, QCoreApplication::translate("PlanModel", "All categories"));
    return all;
}

const PlanCategory& PlanModel::categoryNone() {
    static const PlanCategory none =
        PlanCategory::make(Color{0.7, 0.0, 0.0, 0.0}, 1, QCoreApplication::translate("PlanModel", "Not categorized"));
    return none;
}

PlanCategory PlanModel::getCategory(const std::vector<PlanCategory>& categories, qint64 id) {
    for (const auto& c : categories)
        if (c.id == id)
            return c;
    return categoryNone();
}

qint64 PlanModel::genNewId() {
    const qint64 now = Clock::now();
    qint64 last = g_lastId.load();
    for (;;) {
        // With last at 1000, a clock at 1005 gives 1005, while a clock at 1000 or set back to 990
        // gives 1001.
        const qint64 next = now > last ? now : last + 1;
        // On failure the exchange reloads last with the current value, so the next round computes
        // from what another thread stored and two callers cannot get the same id.
        if (g_lastId.compare_exchange_weak(last, next))
            return next;
    }
}

std::vector<PlanTask> PlanModel::generateEbbinghausTasks(bool classic, qint64 planId, const QDateTime& startTime) {
    std::vector<PlanTask> tasks;
    qint64 due = startTime.toMSecsSinceEpoch();
    const auto add = [&](qint64 increment) {
        due += increment;
        tasks.push_back(PlanTask::make({.dateTime = due, .id = genNewId(), .planId = planId}));
    };
    if (classic)
        for (qint64 inc : kClassic)
            add(inc);
    else
        for (qint64 inc : kExtended)
            add(inc);
    return tasks;
}

qint64 PlanModel::insertPlanWithTasks(Plan plan, std::vector<PlanTask> tasks) {
    auto& db = AppDatabase::instance();
    qint64 result = 0;
    {
        Transaction transaction;
        SearchNoteBatch searchNotes(transaction.connection());
        // The alarm ids of all tasks at once: each id taken alone costs a synced write of the preferences.
        std::vector<std::pair<qint64, QDateTime>> alarms;
        alarms.reserve(tasks.size());
        for (const PlanTask& task : tasks)
            alarms.emplace_back(task.id, QDateTime::fromMSecsSinceEpoch(task.dateTime));
        // Alarms come first because each task row stores its alarm id; the ids are matched to the
        // tasks by position, so both vectors must keep the same order.
        const std::vector<qint64> alarmIds = AlarmManager::instance().setAlarms(1, alarms);
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            tasks[i].scheduleId = alarmIds[i];
            db.planTaskDao().insertOne(tasks[i]);
        }
        // The counts are overwritten whatever the caller passed, so a copied plan does not bring
        // along the progress of its source.
        plan.entryDoneNumber = 0;
        plan.entryTotalNumber = qint64(tasks.size());
        result = db.planDao().insertOne(plan);
        searchNotes.finish();
        transaction.commit();
    }
    // Runs after the transaction's block has closed, so the query in isListed() and the views told
    // by changed() come after the commit. It needs plan.id, while the returned value is what the
    // plan insert gave.
    selectCreated(plan.id);
    return result;
}

qint64 PlanModel::createCustomPlan(const QDateTime& startTime, const QString& title) {
    const qint64 start = startTime.toMSecsSinceEpoch();
    const qint64 planId = genNewId();
    Plan plan = Plan::make({.id = planId, .nextEventDateTime = start, .title = title});
    const qint64 taskId = genNewId();
    return insertPlanWithTasks(plan, {PlanTask::make({.dateTime = start, .id = taskId, .planId = planId})});
}

qint64 PlanModel::createEbbinghausPlan(bool classic, const QDateTime& startTime, const QString& title) {
    const qint64 planId = genNewId();
    Plan plan = Plan::make({.id = planId, .nextEventDateTime = startTime.toMSecsSinceEpoch(), .title = title});
    return insertPlanWithTasks(plan, generateEbbinghausTasks(classic, planId, startTime));
}

qint64 PlanModel::createPlanBasedOn(const Plan& listedPlan, const QDateTime& start) {
    // The plan as stored now: the listed copy may predate a change made while the picker was open.
    const std::optional<Plan> stored = AppDatabase::instance().planDao().getOne(listedPlan.id);
    if (!stored)
        return 0;
    const Plan& oldPlan = *stored;
    const qint64 startMs = start.toMSecsSinceEpoch();
    const auto oldTasks = AppDatabase::instance().planTaskDao().getManyForPlan(oldPlan.id);
    if (oldTasks.empty())
        return 0;
    const qint64 newPlanId = genNewId();
    // Every task moves by the same distance: old tasks at 1000 and 5000 with a start of 3000 give
    // a shift of 2000 and new tasks at 3000 and 7000. The first task returned is the anchor.
    const qint64 shift = startMs - oldTasks.front().dateTime;
    std::vector<PlanTask> tasks;
    for (const PlanTask& old : oldTasks)
        tasks.push_back(PlanTask::make({.dateTime = old.dateTime + shift,
                                        .id = genNewId(),
                                        .planId = newPlanId,
                                        .comment = old.comment,
                                        .material = old.material,
                                        .rate = old.rate}));
    // Starts from the whole old record, so any field not reset below or in insertPlanWithTasks()
    // carries over to the copy.
    Plan plan = oldPlan;
    plan.id = newPlanId;
    plan.title = QStringLiteral("* ") + oldPlan.title;
    plan.nextEventDateTime = startMs;
    plan.imageCount = 0;
    plan.timeConsumed = 0;
    plan.notifyEnabled = 1;
    plan.averageRate = PlanTaskService::averageRateOf(tasks);
    plan.customOrder = 0;
    plan.lastModified = 0;
    // The total counts what was copied: the old plan's own total can lag behind its tasks (a sync that
    // brought tasks without their plan, a task deleted on another device).
    return insertPlanWithTasks(plan, std::move(tasks));
}

int PlanModel::deletePlanAt(std::vector<Plan>& planList, qint64 index, UndoAction* undo) {
    const qint64 length = qint64(planList.size());
    if (index < 0 || index >= length) {
        Log::e(QStringLiteral("PlanModel"),
               QStringLiteral("deletePlanAt() - %1 out of range for planList.length = %2").arg(index).arg(length));
        return 0;
    }
    // Copied before the erase, which would leave a reference into the list pointing at another
    // plan or past the end.
    const Plan plan = planList[std::size_t(index)];
    planList.erase(planList.begin() + index);
    return deletePlan(plan, undo);
}

int PlanModel::deletePlan(const Plan& plan, UndoAction* undo) {
    // The selection is cleared first, so changed() goes out before the rows are deleted.
    if (plan.id == selectedPlanId_) {
        selectedPlanId_ = kNoSelection;
        renewSelectionKey();
        Q_EMIT changed();
    }
    auto& db = AppDatabase::instance();
    // Declared before the transaction and finished after its commit, so the undo record is
    // completed only once the deletion is stored.
    UndoCapture capture(undo, UndoAction::Kind::planDeleted);
    Transaction transaction;
    SearchNoteBatch searchNotes(transaction.connection());
    for (const PlanTask& task : db.planTaskDao().getManyForPlan(plan.id)) {
        AlarmManager::instance().cancelAlarm(task.id, TodoEntry::kPlanTask);
        db.planTaskDao().deleteOne(task);
    }
    const int deleted = db.planDao().deleteOne(plan);
    searchNotes.finish();
    transaction.commit();
    capture.finish();
    return deleted;
}

} // namespace orbit
