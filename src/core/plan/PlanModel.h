#pragma once

#include "core/base/SharedModel.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/db/records/PlanTask.h"

#include <QDateTime>
#include <QObject>

#include <limits>
#include <vector>

namespace orbit {

// What the views of one plan tab share (which plans are listed, which one is open) and the only code
// that creates or deletes a whole plan, so a plan never exists without its tasks and their reminders.
// Each tab page holds its own model through a SharedModel handle: a page built afresh starts on the
// working plans of every category with nothing open. UI thread only; views follow changed().
class PlanModel : public QObject, public SharedModel<PlanModel> {
    Q_OBJECT
public:
    static constexpr qint64 kNoSelection = std::numeric_limits<qint64>::max();

    qint64 selectedIndex() const { return selectedIndex_; }
    int statusFilter() const { return statusFilter_; }
    qint64 categoryFilter() const { return categoryFilter_; }
    // Changes at every selection, also of the same position again, so the plan detail can tell a new
    // selection from a redraw and start its task query afresh.
    quint64 selectionKey() const { return selectionKey_; }

    void setPlanStatusFilter(int value);
    void setPlanCategoryFilter(qint64 value);
    void selectIndex(const std::vector<Plan>& planList, qint64 index);
    // Selects the last position of the list under the current status filter (all categories).
    void selectLastIndex();

    static const PlanCategory& categoryAll();
    static const PlanCategory& categoryNone();
    // The category with that id, or the not-categorized pseudo-category.
    static PlanCategory getCategory(const std::vector<PlanCategory>& categories, qint64 id);

    // Time-based ids, strictly increasing within the run, shared by plans and tasks.
    static qint64 genNewId();

    // Each creation and deletion runs in one transaction with the reminders of its tasks.
    // They return the row id of the new plan.
    qint64 createCustomPlan(const QDateTime& startTime, const QString& title);
    qint64 createEbbinghausPlan(bool classic, const QDateTime& startTime, const QString& title);
    // A copy of `oldPlan` whose tasks keep their spacing with the first one moved to `start`; all
    // tasks are pending again. Returns 0 and creates nothing when the old plan has no task.
    qint64 createPlanBasedOn(const Plan& oldPlan, const QDateTime& start);
    // Removes the plan from the caller's list, cancels its reminders and deletes it with its tasks,
    // leaving a deletion record for each. Returns the number of plan rows deleted; 0 on a bad index.
    int deletePlanAt(std::vector<Plan>& planList, qint64 index);

    static std::vector<PlanTask> generateEbbinghausTasks(bool classic, qint64 planId, const QDateTime& startTime);

Q_SIGNALS:
    void changed();

private:
    friend class SharedModel<PlanModel>;
    PlanModel();
    void renewSelectionKey();
    qint64 insertPlanWithTasks(Plan plan, std::vector<PlanTask> tasks);

    qint64 selectedIndex_ = kNoSelection;
    int statusFilter_ = 1;
    qint64 categoryFilter_ = 0;
    quint64 selectionKey_ = 0;
};

} // namespace orbit
