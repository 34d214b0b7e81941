#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/plan/PlanModel.h"

#include <QWidget>

#include <functional>

class QListView;
class QPropertyAnimation;
class QStackedLayout;

namespace orbit {

class PlanListItemDelegate;

// The plans that pass the tab's filters, live, one 150-pixel row each, the open plan marked; with
// nothing to list, a hint to press "+". A click, or the arrow keys, open a plan; a row's menu copies it
// as a template or deletes it; its category circle picks the plan's category.
class PlanListView : public QWidget {
    Q_OBJECT
public:
    using CategoryOf = std::function<PlanCategory(qint64 categoryId)>;

    PlanListView(PlanModel::Handle model, CategoryOf categoryOf, QWidget* parent = nullptr);

    // A new query for the model's filters.
    void reload();
    // Follows the model's selection: marks the row and brings it into view.
    void showSelection();
    // Repaints the rows (the categories changed).
    void repaintRows();

    QListView* list() const { return list_; }
    QWidget* emptyView() const { return empty_; }
    LiveListModel<Plan>* plans() const { return plans_; }

    // Copies the plan of `row` as a template, after the start time is picked.
    void copyPlanAt(int row);
    void deletePlanAt(int row);
    void pickCategoryAt(int row);

private:
    void showState();
    void scrollToSelection();

    PlanModel::Handle model_;
    CategoryOf categoryOf_;
    LiveListModel<Plan>* plans_ = nullptr;
    QListView* list_ = nullptr;
    PlanListItemDelegate* delegate_ = nullptr;
    QWidget* empty_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QPropertyAnimation* scroll_ = nullptr;
    int statusFilter_ = -1;
    qint64 categoryFilter_ = -1;
};

} // namespace orbit
