#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/PlanCategory.h"
#include "core/plan/PlanModel.h"

#include <QWidget>

#include <functional>

class QAbstractItemDelegate;
class QListView;
class QPushButton;
class QStackedLayout;

namespace orbit {

// The stored plan categories as a grid of pills, three to a row, newest first, with "Add" above it. A
// click or Enter on a pill picks it; its menu edits or deletes it. Used in the "Plan category" dialog.
class PlanCategoryView : public QWidget {
    Q_OBJECT
public:
    using Picked = std::function<void(qint64 categoryId)>;

    PlanCategoryView(PlanModel::Handle model, Picked picked, QWidget* parent = nullptr);

    QListView* grid() const { return grid_; }
    QPushButton* addButton() const { return add_; }
    LiveListModel<PlanCategory>* categories() const { return categories_; }

    // The "Plan category" dialog around the grid; picking a category closes it and calls `picked`.
    static void openDialog(QWidget* context, PlanModel::Handle model, Picked picked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateGridSize();
    void pick(const QModelIndex& index);

    PlanModel::Handle model_;
    Picked picked_;
    LiveListModel<PlanCategory>* categories_ = nullptr;
    QListView* grid_ = nullptr;
    QAbstractItemDelegate* delegate_ = nullptr;
    QPushButton* add_ = nullptr;
    QStackedLayout* stack_ = nullptr;
};

} // namespace orbit
