#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/PlanCategory.h"
#include "core/plan/PlanModel.h"

#include <QWidget>

class QToolButton;

namespace orbit {

class CategoryPill;
class IconButton;
class PlanListView;
class PlanView;

// The "Plan" destination: the header (title, "+", the status filter and the category pill) over the plan
// list and, 25 pixels to its right at twice its width, the open plan. The page holds its own PlanModel
// for its lifetime and hands the same handle to the views below it.
class TabPlanView : public QWidget {
    Q_OBJECT
public:
    explicit TabPlanView(QWidget* parent = nullptr);
    ~TabPlanView() override;

    const PlanModel::Handle& model() const { return model_; }
    PlanListView* listView() const { return list_; }
    PlanView* planView() const { return detail_; }
    IconButton* addButton() const { return add_; }
    IconButton* statusButton() const { return status_; }
    CategoryPill* categoryPill() const { return pill_; }
    LiveListModel<PlanCategory>* categories() const { return categories_; }

    void openStatusMenu();
    void openCategoryMenu();

private:
    void followModel();
    void showCategoryFilter();

    PlanModel::Handle model_ = PlanModel::fresh();
    LiveListModel<PlanCategory>* categories_ = nullptr;
    IconButton* add_ = nullptr;
    IconButton* status_ = nullptr;
    CategoryPill* pill_ = nullptr;
    PlanListView* list_ = nullptr;
    PlanView* detail_ = nullptr;
};

} // namespace orbit
