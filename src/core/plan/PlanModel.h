#pragma once

#include "core/base/SharedModel.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/db/records/PlanTask.h"

#include <QDateTime>
#include <QObject>

#include <vector>

namespace orbit {

struct UndoAction;

// What the views of one plan tab share (which plans are listed, which one is open) and the only code
// that creates or deletes a whole plan, so a plan never exists without its tasks and their reminders.
// Each tab page holds its own model through a SharedModel handle: a page built afresh starts on the
// working plans of every category with nothing open. UI thread only; views follow changed().
class PlanModel : public QObject, public SharedModel<PlanModel> {
    Q_OBJECT
public:
    // No plan has id 0 (such a record is refused wherever it comes from), so it stands for no selection.
    static constexpr qint64 kNoSelection = 0;

    // The open plan is kept by id, not by its position: the list shifts under a position whenever a
    // check, a category change or a sync moves a plan in or out of the filters, and the detail would
    // then show one plan's header over another's tasks.
    qint64 selectedPlanId() const { return selectedPlanId_; }
    int statusFilter() const { return statusFilter_; }
    qint64 categoryFilter() const { return categoryFilter_; }
    // Changes at every selection, so the plan detail can tell a new selection from a redraw and start its
    // task query afresh.
    quint64 selectionKey() const { return selectionKey_; }

    void setPlanStatusFilter(int value);
    void setPlanCategoryFilter(qint64 value);
    // Opens a plan (kNoSelection: none); the same plan again changes nothing.
    void selectPlan(qint64 planId);
    // Opens the plan at `index` of the caller's list; an index out of range changes nothing.
    void selectIndex(const std::vector<Plan>& planList, qint64 index);
    // Whether the plan with this id passes the current filters.
    bool isListed(qint64 planId) const;
    // Called with each list of stored categories: a category filter naming a category that is gone (deleted
    // here or by a sync) falls back to all categories, so the list does not stay empty for no visible reason.
    void categoriesUpdated(const std::vector<PlanCategory>& categories);

    // Category writes. Names are trimmed and an empty one is refused (false). The edit and the deletion
    // reset a category filter that names this category. Given `undo`, the deletion fills it with what
    // takes it back.
    bool addCategory(qint64 iconTint, const QString& name);
    bool editCategory(qint64 categoryId, qint64 iconTint, const QString& name);
    void deleteCategory(qint64 categoryId, UndoAction* undo = nullptr);

    static const PlanCategory& categoryAll();
    static const PlanCategory& categoryNone();
    // The category with that id, or the not-categorized pseudo-category.
    static PlanCategory getCategory(const std::vector<PlanCategory>& categories, qint64 id);

    // Time-based ids, strictly increasing within the run, shared by plans and tasks.
    static qint64 genNewId();

    // Each creation and deletion runs in one transaction with the reminders of its tasks. A creation opens
    // the new plan when the filters list it, and nothing otherwise. They return the row id of the new plan.
    qint64 createCustomPlan(const QDateTime& startTime, const QString& title);
    qint64 createEbbinghausPlan(bool classic, const QDateTime& startTime, const QString& title);
    // A copy of the stored plan `listedPlan` names, whose tasks keep their spacing with the first one moved to `start`;
    // all tasks are pending again and keep their rates, which the copy's average follows; its total is the number of
    // tasks copied. Returns 0 and creates nothing when the old plan has no task.
    qint64 createPlanBasedOn(const Plan& listedPlan, const QDateTime& start);
    // Removes the plan from the caller's list, cancels its reminders and deletes it with its tasks,
    // leaving a deletion record for each. Returns the number of plan rows deleted; 0 on a bad index.
    // Given `undo`, it receives what takes the deletion back.
    int deletePlanAt(std::vector<Plan>& planList, qint64 index, UndoAction* undo = nullptr);
    // The same by id; the selection is cleared when it was this plan.
    int deletePlan(const Plan& plan, UndoAction* undo = nullptr);

    static std::vector<PlanTask> generateEbbinghausTasks(bool classic, qint64 planId, const QDateTime& startTime);

Q_SIGNALS:
    void changed();

private:
    friend class SharedModel<PlanModel>;
    PlanModel();
    void renewSelectionKey();
    qint64 insertPlanWithTasks(Plan plan, std::vector<PlanTask> tasks);
    void selectCreated(qint64 planId);

    qint64 selectedPlanId_ = kNoSelection;
    int statusFilter_ = 1;
    qint64 categoryFilter_ = 0;
    quint64 selectionKey_ = 0;
};

} // namespace orbit
